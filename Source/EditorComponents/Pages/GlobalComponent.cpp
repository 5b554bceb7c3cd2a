/*
 * Creates the page's controls by walking the layout tables in the constructor, one build method
 * for each kind of control. Knobs, menus and number fields are tied to their parameter through
 * bind. Toggles and radio buttons are wired by hand: a click writes to the model, and a follow
 * callback sets the selected picture from the value that comes back. Adding a control of an
 * existing kind therefore takes only a new table entry.
 */
#include "GlobalComponent.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "ParameterKnob.h"

#include <iterator>

namespace Velorix
{
using namespace GlobalPageLayout;

namespace
{
constexpr int knobFrames = 99;
// Radio groups are numbered after their parameter.
constexpr int radioGroupIdBase = 1000;
} // namespace

GlobalComponent::GlobalComponent(ParameterModel& parameterModel) : SettingsPage(parameterModel)
{
    buildTitles();
    for (const auto& place : knobs)
        buildKnob(place);
    for (const auto& place : menus)
        buildMenu(place);
    for (const auto& place : numberFields)
        buildNumberField(place);
    for (const auto& place : toggles)
        buildToggle(place);
    for (const auto& group : radioGroups)
        buildRadioGroup(group);
}

void GlobalComponent::buildTitles()
{
    for (const auto& title : sectionTitles)
    {
        auto& label = makeCaption(title.text, titleBounds(title), title.horizontal, true);
        label.setColour(EditPageStyle::value);
    }
}

void GlobalComponent::styleValueLabel(ParameterLabel& label, int fontKey)
{
    label.setFont(getFont(fontKey));
    label.setColour(juce::Label::textColourId, EditPageStyle::value);
    label.dragEnabled = true;
}

void GlobalComponent::buildKnob(const KnobPlace& place)
{
    auto& value = makeChild<ParameterLabel>(knobValueBounds(place));
    styleValueLabel(value, EditPageStyle::smallFont);
    auto& knob = makeChild<ParameterKnob>(knobBounds(place));
    knob.setFilm(ImageId::effectDialFilm, 1, knobFrames);
    // Made after the knob because its area starts 56 pixels down the 78-pixel knob, and JUCE
    // paints later children over earlier ones.
    makeCaption(place.caption, knobCaptionBounds(place), 0);

    // Captions carry line breaks for the layout; the title needs plain text, so "LOOP\nSEND"
    // becomes "LOOP SEND value".
    value.setTitle(juce::String(place.caption).replace("\n", " ") + " value");
    bind(knob, place.parameterId, SettingsControl::Knob, place.caption);
    // The label shares the knob's parameter, so both show the same value, but only the knob is
    // given a SettingsControl kind.
    attach(value, place.parameterId);
}

ParameterMenu& GlobalComponent::buildMenu(const BoxPlace& place)
{
    // A width of 0 marks a menu that stands under a section title and needs no caption of its own.
    if (place.captionWidth > 0)
        makeCaption(place.caption, boxCaptionBounds(place), 1);
    auto& menu = makeChild<ParameterMenu>(boxBounds(place));
    menu.setImage(getImage(place.isShort ? ImageId::readoutBoxShort : ImageId::readoutBox));
    menu.setFont(getFont(EditPageStyle::smallFont));
    menu.setTextColour(EditPageStyle::value);
    // The arrows start 33 pixels from the box's right edge, so 36 leaves 3 pixels between the text
    // and the first arrow.
    menu.setRightClearance(36);
    makeImageButton(previousArrowBounds(place), ImageId::readoutArrowLeftOff, ImageId::readoutArrowLeftOn,
                    [&menu] { menu.pickPrevious(); });
    makeImageButton(nextArrowBounds(place), ImageId::readoutArrowRightOff, ImageId::readoutArrowRightOn,
                    [&menu] { menu.pickNext(); });
    bind(menu, place.parameterId, SettingsControl::Menu, place.caption);
    return menu;
}

void GlobalComponent::buildNumberField(const BoxPlace& place)
{
    makeCaption(place.caption, boxCaptionBounds(place), 1);
    auto& box = makeChild<ParameterPopupMenu>(boxBounds(place));
    box.setImage(getImage(ImageId::readoutBoxShort));
    // The box is only a backdrop here: it lets the mouse through, and the label made after it
    // takes the drags.
    box.setInterceptsMouseClicks(false, false);
    auto& field = makeChild<ParameterLabel>(fieldLabelBounds(place));
    styleValueLabel(field, EditPageStyle::plainFont);
    // The arrows step the value as a 3-pixel drag does: one step each.
    const auto step = [&field](int steps) {
        // Looked up at each click rather than when the buttons are made, so it does not matter
        // that bind runs further down. While no callback is set, a click does nothing.
        auto& report = static_cast<iParameterWidget&>(field).valueChanged;
        // The next arrow passes -3 and the previous arrow 3, as the drag distance counted from the
        // field's current value.
        if (report)
            report(field.valueForDrag(field.getValue(), -3 * steps));
    };
    makeImageButton(previousArrowBounds(place), ImageId::readoutArrowLeftOff, ImageId::readoutArrowLeftOn,
                    [step] { step(-1); });
    makeImageButton(nextArrowBounds(place), ImageId::readoutArrowRightOff, ImageId::readoutArrowRightOn,
                    [step] { step(1); });
    bind(field, place.parameterId, SettingsControl::NumberField, place.caption);
}

void GlobalComponent::buildToggle(const TogglePlace& place)
{
    const int32_t id = place.parameterId;
    auto& button = makeChild<SimpleImageButton>(toggleBounds(place), getImage(ImageId::footswitchNotAssigned),
                                                getImage(ImageId::footswitchAssigned));
    button.setTitle(juce::String(place.caption).replace("\n", " "));
    button.onClick = [this, id] { toggleClicked(id); };
    // Centred when the caption is under the button, left-aligned when it is beside it.
    makeCaption(place.caption, toggleCaptionBounds(place), place.captionBelow ? 0 : -1);
    follow(id, [&button](double value) {
        button.setSelected(isOn(value));
    });
    addControl({SettingsControl::Toggle, id, place.caption, &button});
}

void GlobalComponent::buildRadioGroup(const RadioGroupPlace& group)
{
    const int32_t id = group.parameterId;
    // Runs over the whole fixed array of four, so a group has to fill every slot; an empty one
    // would still get a button, standing for value 0.
    for (int k = 0; k < int(std::size(group.choices)); ++k)
    {
        const auto& choice = group.choices[k];
        // The value comes from the table, not from the position: in the main output group MONO is
        // first but stands for 1, and STEREO is second with 0.
        const int value = choice.value;
        auto& button = makeChild<SimpleImageButton>(radioBounds(group, k), getImage(ImageId::footswitchNotAssigned),
                                                    getImage(ImageId::footswitchAssigned));
        button.setTitle(juce::String(choice.caption).replace("\n", " "));
        // The four choices share one id, and adding the parameter id keeps the groups apart, so a
        // choice in one cannot clear another.
        button.setRadioGroupId(radioGroupIdBase + int(id));
        button.onClick = [this, id, value] { model.setValue(id, double(value)); };
        makeCaption(choice.caption, radioCaptionBounds(group, k), -1);
        // Each button compares the value with its own choice, so a change updates all four, and a
        // value that matches none leaves the group with nothing selected.
        follow(id, [&button, value](double current) {
            button.setSelected(selects(current, value));
        });
        addControl({SettingsControl::Radio, id, choice.caption, &button, double(value)});
    }
}

bool GlobalComponent::isOn(double value)
{
    // Truncation is toward zero: 0.9 counts as off, while 2 and -1 count as on.
    return int(value) != 0;
}

double GlobalComponent::toggled(double value)
{
    // Uses the same truncation as isOn, so a click always reverses what the button shows: 0.9
    // shows off and gives 1, 2 shows on and gives 0.
    return int(value) == 0 ? 1.0 : 0.0;
}

bool GlobalComponent::selects(double value, int choice)
{
    // A value of 2.7 selects choice 2, and -0.4 selects choice 0.
    return int(value) == choice;
}

void GlobalComponent::toggleClicked(int32_t id)
{
    // From the value last asked for, so that quick clicks all count.
    model.setValue(id, toggled(model.getValue(id)));
}
} // namespace Velorix
