/*
 * Builds an effect's panel from places added one after another, then positions them. The add
 * functions make the child components and append a place to the current line, or to a fresh one
 * when newLine is set. layOut walks the lines downwards, fits the response curve into the room
 * they leave and sizes the panel around its children. Places added after layOut get their bounds
 * only when it runs again.
 */
#include "EffectParameters.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "SharedFonts.h"

#include <algorithm>
#include <utility>

namespace Velorix
{
namespace
{
const juce::Colour captionColour = EditPageStyle::text;
const juce::Colour valueColour = EditPageStyle::value;
constexpr int menuFontKey = EditPageStyle::plainFont;
constexpr int captionFontKey = EditPageStyle::smallFont;

constexpr int knobFrames = 99;
// How much lower menus sit in a line that has knobs.
constexpr int menuDropBesideKnobs = 30;

// Where the children of a place go, from the place's x and the line's top
// (for menus, the menu's top).
struct KnobPlaceBounds
{
    static juce::Rectangle<int> valueLabel(int x, int y) { return {x - 1, y, 70, 19}; }
    static juce::Rectangle<int> knob(int x, int y) { return {x, y + 17, 73, 78}; }
    static juce::Rectangle<int> nameLabel(int x, int y) { return {x - 1, y + 74, 70, 16}; }
};

constexpr int menuOffset = 95; // from the caption's x

// Both arrows lie inside the menu's box. The wide menu needs 183 - (245 - 95) + 3 = 36 pixels of
// arrow room, and the short one 122 - (184 - 95) + 3 = 36 as well.
struct MenuPlaceBounds
{
    int menuWidth;
    int leftArrowOffset;
    int rightArrowOffset;

    // From the left arrow to the menu's right edge, plus a little air.
    int arrowRoom() const { return menuWidth - (leftArrowOffset - menuOffset) + 3; }

    static juce::Rectangle<int> caption(int x, int m) { return {x, m, 91, 30}; }
    juce::Rectangle<int> menu(int x, int m) const { return {x + menuOffset, m, menuWidth, 30}; }
    juce::Rectangle<int> leftArrow(int x, int m) const { return {x + leftArrowOffset, m + 8, 10, 13}; }
    juce::Rectangle<int> rightArrow(int x, int m) const { return {x + rightArrowOffset, m + 8, 10, 13}; }
};

constexpr MenuPlaceBounds wideMenuBounds{183, 245, 258};
constexpr MenuPlaceBounds shortMenuBounds{122, 184, 197};

// A place leaves the children it lacks null, as a menu without arrows does, so null is skipped
// here.
void place(juce::Component* child, juce::Rectangle<int> bounds)
{
    if (child != nullptr)
        child->setBounds(bounds);
}

void putBehind(juce::Component* child)
{
    if (child != nullptr)
        child->toBack();
}

// Empty places don't count, so a line of menus and gaps keeps the menu height and its menus stay
// at the line's top.
bool hasKnobs(const EffectParameters::Line& line)
{
    return std::any_of(line.begin(), line.end(),
                       [](const EffectParameters::PanelPlace& p) { return p.kind == EffectParameters::KnobPlace; });
}
} // namespace

EffectParameters::EffectParameters()
{
    setSize(1, 1);
}

EffectParameters::~EffectParameters()
{
    clear();
}

// The lines and the curve hold plain pointers to components that children owns, so they are
// emptied along with it.
void EffectParameters::clear()
{
    removeAllChildren();
    children.clear();
    lines.clear();
    newLine = true;
    curve = nullptr;
}

// The curve belongs to no line; layOut places it once the extents of the lines are known.
ResponseCurveView* EffectParameters::addResponseCurve()
{
    curve = makeChild<ResponseCurveView>();
    curve->setTitle("Response curve");
    return curve;
}

// Tries three spots in turn: right of all lines, right of the last few lines, and below
// everything.
juce::Rectangle<int> EffectParameters::responseCurveBounds(const std::vector<LineExtent>& extents)
{
    if (extents.empty())
        return {curveGap, firstLineTop, panelWidth - curveGap, curveHeightBelow};
    const int top = extents.front().top;
    const int bottom = extents.back().bottom;
    int widest = 0;
    for (const auto& line : extents)
        widest = juce::jmax(widest, line.right);
    const int besideAll = widest + curveGap;
    // The height is at least the minimum, so beside few lines the curve may reach below the last
    // one.
    if (panelWidth - besideAll >= curveMinimumWidth)
        return {besideAll, top, panelWidth - besideAll, juce::jmax(bottom - top, curveMinimumHeight)};

    // The last lines that leave room beside them.
    size_t first = extents.size();
    // The walk goes up from the last line and stops at the first one too wide to leave room. If
    // the lines end at 700, 300 and 350 and only the last two leave room, first ends at 1 and
    // right at 350.
    int right = 0;
    while (first > 0 && panelWidth - juce::jmax(right, extents[first - 1].right) - curveGap >= curveMinimumWidth)
        right = juce::jmax(right, extents[--first].right);
    // The knobs of the line above reach a little into the first of them.
    const int runTop = first < extents.size() ? extents[first].top + (first > 0 ? curveOverlapAbove : 0) : bottom;
    // A run that is too short for the curve, or has no line at all, falls through to the spot
    // below.
    if (first < extents.size() && bottom - runTop >= curveMinimumHeight)
        return {right + curveGap, runTop, panelWidth - right - curveGap, bottom - runTop};
    return {curveGap, bottom + 4, panelWidth - curveGap, curveHeightBelow};
}

// The returned pointer stays valid while children grows, because the vector moves the owning
// pointers and not the components.
template <typename Child, typename... Args> Child* EffectParameters::makeChild(Args&&... args)
{
    auto child = std::make_unique<Child>(std::forward<Args>(args)...);
    auto* made = child.get();
    addAndMakeVisible(*made);
    children.push_back(std::move(child));
    return made;
}

// Uses up newLine, so later places join the same line until the flag is set again.
void EffectParameters::addPlace(const PanelPlace& newPlace)
{
    if (newLine || lines.empty())
        lines.emplace_back();
    newLine = false;
    lines.back().push_back(newPlace);
}

SimpleLabel* EffectParameters::makeCaption(const juce::String& caption)
{
    auto* label = makeChild<SimpleLabel>(caption);
    // Captions overlap the controls beside them; clicks go to the controls.
    label->setFont(getFont(captionFontKey));
    label->setColour(captionColour);
    return label;
}

EffectParameters::KnobWidgets EffectParameters::addKnob(const juce::String& caption)
{
    auto* nameLabel = makeCaption(caption);
    nameLabel->setTextPlacement(0, 0);

    auto* knob = makeChild<ParameterKnob>();
    knob->setFilm(ImageId::effectDialFilm, 1, knobFrames);
    knob->setTitle(caption);

    auto* valueLabel = makeChild<ParameterLabel>();
    valueLabel->setColour(juce::Label::textColourId, valueColour);
    valueLabel->setTitle(caption);

    // The value label takes the secondary slot, which holds the left arrow in a menu's place.
    addPlace({nullptr, valueLabel, knob, nameLabel, KnobPlace});
    return {knob, valueLabel};
}

// Styles a readout that already exists and returns its place without adding it, so that arrows can
// still be put in.
EffectParameters::PanelPlace EffectParameters::readoutPlace(ParameterPopupMenu& readout, const juce::String& caption,
                                                            bool shortMenu)
{
    auto* captionLabel = makeCaption(caption + ":");
    captionLabel->setTextPlacement(1, 0);

    readout.setImage(getImage(shortMenu ? ImageId::readoutBoxShort : ImageId::readoutBox));
    readout.setFont(getFont(menuFontKey));
    readout.setTextColour(valueColour);
    readout.setTitle(caption);
    return {nullptr, nullptr, &readout, captionLabel, shortMenu ? ShortMenuPlace : WideMenuPlace};
}

// The arrows are made after the menu and so lie in front of it, where clicks can reach them. Their
// callbacks refer to the menu, which the same panel owns.
void EffectParameters::addArrows(PanelPlace& menuPlace, ParameterMenu& menu)
{
    auto* left =
        makeChild<SimpleImageButton>(getImage(ImageId::readoutArrowLeftOff), getImage(ImageId::readoutArrowLeftOn));
    auto* right =
        makeChild<SimpleImageButton>(getImage(ImageId::readoutArrowRightOff), getImage(ImageId::readoutArrowRightOn));
    left->onClick = [&menu] { menu.pickPrevious(); };
    right->onClick = [&menu] { menu.pickNext(); };
    menuPlace.secondary = left;
    menuPlace.nextButton = right;
    menu.setRightClearance((menuPlace.kind == ShortMenuPlace ? shortMenuBounds : wideMenuBounds).arrowRoom());
}

template <typename Menu>
Menu* EffectParameters::addMenuPlace(const juce::String& caption, bool withArrows, bool shortMenu)
{
    auto* menu = makeChild<Menu>();
    auto menuPlace = readoutPlace(*menu, caption, shortMenu);
    if (withArrows)
        addArrows(menuPlace, *menu);
    // addPlace copies the place into the line, so the arrows must be in it by now.
    addPlace(menuPlace);
    return menu;
}

ParameterMenu* EffectParameters::addMenu(const juce::String& caption, bool withArrows)
{
    return addMenuPlace<ParameterMenu>(caption, withArrows, false);
}

ParameterMenu* EffectParameters::addShortMenu(const juce::String& caption, bool withArrows)
{
    return addMenuPlace<ParameterMenu>(caption, withArrows, true);
}

ParameterIntMenu* EffectParameters::addIntMenu(const juce::String& caption, bool withArrows)
{
    return addMenuPlace<ParameterIntMenu>(caption, withArrows, false);
}

// Takes the room of a wide menu but gets no arrows, as addArrows works on a ParameterMenu.
ParameterPopupMenu* EffectParameters::addCabinetSelector(const juce::String& caption)
{
    auto* selector = makeChild<ParameterPopupMenu>();
    addPlace(readoutPlace(*selector, caption, false));
    return selector;
}

// Leaves a gap of one knob column: 87 pixels for a knob or short menu after it, 86 for a wide
// menu.
void EffectParameters::addEmpty()
{
    addPlace({nullptr, nullptr, nullptr, nullptr, EmptyPlace});
}

void EffectParameters::layOut()
{
    int top = firstLineTop;
    std::vector<LineExtent> extents;
    for (const auto& line : lines)
    {
        const int right = layOutLine(line, top);
        const int height = hasKnobs(line) ? knobLineHeight : menuLineHeight;
        extents.push_back({top, top + height, right});
        top += height;
    }
    // Set before the measuring below, so that the panel's size takes in the curve.
    if (curve != nullptr)
        curve->setBounds(responseCurveBounds(extents));

    int right = 1;
    int bottom = 1;
    for (const auto* child : getChildren())
    {
        right = juce::jmax(right, child->getRight());
        bottom = juce::jmax(bottom, child->getBottom());
    }
    setSize(right, bottom);
}

// Places one line's children and returns the right edge they reach. With two knobs and then a wide
// menu, the knobs get x 40 and 127, the menu's caption 2 * 86 = 172 and its box 172 + 95 = 267,
// ending at 450. The caption then overlaps the second knob, which ends at 200, so it has to go
// behind.
int EffectParameters::layOutLine(const Line& line, int top)
{
    const int menuTop = hasKnobs(line) ? top + menuDropBesideKnobs : top;
    int knobs = 0; // places before this one of kind 0 or 1
    int wide = 0;
    int shorts = 0;
    for (const auto& p : line)
    {
        switch (p.kind)
        {
        case EmptyPlace:
            ++knobs;
            break;
        case KnobPlace:
        {
            // A short menu counts as two knob columns of 87 and a wide one as three; knobs start
            // 40 further in than menus.
            const int x = 40 + 87 * knobs + 261 * wide + 174 * shorts;
            place(p.secondary, KnobPlaceBounds::valueLabel(x, top));
            place(p.control, KnobPlaceBounds::knob(x, top));
            place(p.caption, KnobPlaceBounds::nameLabel(x, top));
            ++knobs;
            break;
        }
        case WideMenuPlace:
        case ShortMenuPlace:
        {
            const bool isShort = p.kind == ShortMenuPlace;
            // Wide menus step by a column of 86, so a second wide menu starts at 258, while a
            // short menu in its stead starts at 261.
            const int x = isShort ? 87 * knobs + 261 * wide + 174 * shorts : 86 * knobs + 258 * wide + 172 * shorts;
            const auto& bounds = isShort ? shortMenuBounds : wideMenuBounds;
            place(p.caption, MenuPlaceBounds::caption(x, menuTop));
            place(p.control, bounds.menu(x, menuTop));
            place(p.secondary, bounds.leftArrow(x, menuTop));
            place(p.nextButton, bounds.rightArrow(x, menuTop));
            ++(isShort ? shorts : wide);
            break;
        }
        default:
            break;
        }
        // Name labels and captions overlap the controls beside them.
        putBehind(p.caption);
    }
    // Read from the bounds just set; a line of empty places yields 0 and so doesn't narrow the
    // room for the curve.
    int right = 0;
    for (const auto& p : line)
        for (const auto* child : {p.nextButton, p.secondary, p.control, p.caption})
            if (child != nullptr)
                right = juce::jmax(right, child->getRight());
    return right;
}
} // namespace Velorix
