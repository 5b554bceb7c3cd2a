/*
 * Checks the block and slot tables against the parameter catalogue, then drives a
 * SignalChainComponent built from those tables. Positions, switch states and the selection go in
 * through its setters, clicks through a SyntheticMouse, and the tests read back order, bounds,
 * images, the signal path and the handler's events. The fixture gives each test a new chain and an
 * empty event list, while the image pack is shared by the whole suite. Expected geometry is worked
 * out from the component's size, so the numbers hold just for the size set before them.
 */
#include "BlockLayouts.h"
#include "ImagePackResource.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "ParameterCatalogue.h"
#include "SignalChainComponent.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Velorix;

namespace
{
// Writes the callbacks down as text in the order they arrive, so that one vector comparison checks
// kind, block and sequence together. The list grows until a test clears it.
class ChainEvents : public SignalChainComponent::Handler
{
public:
    void blockSelected(int32_t blockType) override { events.push_back("selected " + std::to_string(blockType)); }
    void blockEnableToggled(int32_t blockType) override { events.push_back("toggled " + std::to_string(blockType)); }

    std::vector<std::string> events;
};

class SignalChainComponentTest : public testing::Test
{
protected:
    // Runs before the first fixture object exists, so the images are there when the chain member
    // is constructed. Loading once spares a reload per test.
    static void SetUpTestSuite() { loadImagePack(builtInImagePackReader()); }
    static void TearDownTestSuite() { releaseImagePack(); }

    // At this size the line lies at 129 / 2 + 24 = 88, the margin is 862 / 40 = 21 and the pitch
    // (862 - 21) / 20 = 42, in whole pixels. The literal coordinates in the tests rest on these.
    void SetUp() override { chain.setSize(870, 129); }

    // The type must be one the chain holds: the pointer is dereferenced without a check.
    const SignalChainComponent::ChainBlock& block(int32_t type) const { return *chain.findBlock(type); }

    // Declared before the chain, which reports to it: members are constructed in this order and
    // destroyed in reverse, so the handler outlives the chain.
    ChainEvents handler;
    SignalChainComponent chain{handler, chainBlockCatalogue(), chainSlots()};
};
} // namespace

TEST(SignalChainTablesTest, EveryBlockHasOneSlotPerPositionItsParameterAllows)
{
    ASSERT_EQ(chainBlockCatalogue().size(), 20u);
    ASSERT_EQ(chainSlots().size(), 39u);
    // Positions found in the slot table, by block. A set, because its insert reports a position
    // that is listed twice.
    std::map<int32_t, std::set<int32_t>> positions;
    for (const auto& slot : chainSlots())
    {
        ASSERT_NE(findChainBlock(slot.block), nullptr) << slot.block;
        EXPECT_TRUE(positions[slot.block].insert(slot.position).second) << "slot twice: " << slot.block;
    }
    for (const auto& block : chainBlockCatalogue())
    {
        // Compares addresses: the lookup has to return the catalogue's own entry, not an equal
        // copy.
        EXPECT_EQ(findChainBlock(block.type), &block);
        const auto* enable = ParameterCatalogue::find(block.enableParameter);
        ASSERT_NE(enable, nullptr) << block.name;
        EXPECT_EQ(enable->block, block.type) << block.name;
        // A block without a position parameter (-1) has a single place, position 0.
        int places = 1;
        if (block.positionParameter != -1)
        {
            const auto* position = ParameterCatalogue::find(block.positionParameter);
            ASSERT_NE(position, nullptr) << block.name;
            EXPECT_EQ(position->block, block.type) << block.name;
            // Positions count from 0, so a maximum of 2 means three places: 0, 1 and 2.
            places = int(position->maximum) + 1;
        }
        std::set<int32_t> expected;
        for (int p = 0; p < places; ++p)
            expected.insert(p);
        // Comparing whole sets finds a missing position as well as one too many. A block without
        // slots gets an empty set here and fails, since position 0 is always expected.
        EXPECT_EQ(positions[block.type], expected) << block.name;
    }
    // These two are values a block field can hold without naming a block of the chain, so the
    // lookup must answer null.
    EXPECT_EQ(findChainBlock(NoBlock), nullptr);
    EXPECT_EQ(findChainBlock(GlobalGroup), nullptr);
}

TEST_F(SignalChainComponentTest, BlocksStandInTheSlotsOfTheirPositions)
{
    struct Case
    {
        const char* what;
        // The moves to make, as block and position. Blocks left out stay at position 0, where a
        // new chain puts them.
        std::vector<std::pair<int32_t, int>> positions;
        const char* order;
    };
    // clang-format off
    const Case cases[] = {
        {"every block at position 0", {},
         "GTE RTN VOL WAH CMP PRE PSH BST PQ1 PQ2 PQ3 GEQ CHO FLA PHA TRE ECO AMP RVB CAB"},
        {"boost 2 after the tremolo", {{BoostBlock, 2}},
         "GTE RTN VOL WAH CMP PRE PSH PQ1 PQ2 PQ3 GEQ CHO FLA PHA TRE BST ECO AMP RVB CAB"},
        {"compressor post right after the amp", {{CompressorBlock, 1}},
         "GTE RTN VOL WAH PRE PSH BST PQ1 PQ2 PQ3 GEQ CHO FLA PHA TRE ECO AMP CMP RVB CAB"},
        {"loop 5 before the reverb, volume 3 before the cabinet", {{LoopBlock, 4}, {VolumeBlock, 2}},
         "GTE WAH CMP PRE PSH BST PQ1 PQ2 PQ3 GEQ CHO FLA PHA TRE ECO AMP RTN RVB VOL CAB"},
        {"everything after the amp",
         {{CompressorBlock, 1}, {GraphicEQBlock, 1}, {ParametricEQ1Block, 1}, {ParametricEQ2Block, 1},
          {ParametricEQ3Block, 1}, {ChorusBlock, 1}, {FlangerBlock, 1}, {PhaserBlock, 1}, {TremoloBlock, 1},
          {PitchShifterBlock, 1}, {DelayBlock, 1}, {LoopBlock, 3}, {VolumeBlock, 1}},
         "GTE WAH PRE BST AMP VOL PQ1 PQ2 PQ3 GEQ RTN CMP PSH CHO FLA PHA TRE ECO RVB CAB"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // A new chain for each case, or the moves of the case before would still be in force.
        SignalChainComponent fresh(handler, chainBlockCatalogue(), chainSlots());
        fresh.setSize(870, 129);
        for (const auto& [type, position] : c.positions)
            fresh.setBlockPosition(type, position);
        std::vector<const SignalChainComponent::ChainBlock*> placed;
        for (const auto& description : chainBlockCatalogue())
            placed.push_back(fresh.findBlock(description.type));
        // Sorts pointers into the chain by the order it worked out itself, so the names below read
        // from left to right as the blocks stand.
        std::sort(placed.begin(), placed.end(), [](auto* a, auto* b) { return a->order < b->order; });
        std::string names;
        for (size_t i = 0; i < placed.size(); ++i)
        {
            const auto& b = *placed[i];
            names += (i == 0 ? "" : " ") + b.name.toStdString();
            // The orders must run from 0 without gaps or doubles, wherever the blocks were moved.
            EXPECT_EQ(b.order, int(i)) << c.what;
            // On the edit page: 21 + 42 per place, the row's tops at 68, the loop's at 20.
            const auto expected = juce::Rectangle<int>(21 + 42 * int(i), b.raised ? 20 : 68, 40, 40);
            // For example, the block at place 3 starts at x = 21 + 42 * 3 = 147. The label has the
            // same bounds as the button it lies on.
            EXPECT_EQ(b.button->getBounds(), expected) << c.what << ": " << b.name;
            EXPECT_EQ(b.label->getBounds(), expected) << c.what << ": " << b.name;
        }
        EXPECT_EQ(names, c.order) << c.what;
    }
}

TEST_F(SignalChainComponentTest, APositionWithoutASlotLeavesTheBlockWhereItWas)
{
    // Position 1 is a real slot, right after the amp: 17 blocks stand before it, so its order is
    // 17 and its x is 21 + 42 * 17 = 735.
    chain.setBlockPosition(CompressorBlock, 1);
    const auto placed = block(CompressorBlock).button->getBounds();
    const int order = block(CompressorBlock).order;
    // The slot table has no position 2 for the compressor. It keeps order 17 and its bounds, while
    // the count over the remaining blocks no longer includes it, which is why the reverb gets 17
    // as well.
    chain.setBlockPosition(CompressorBlock, 2);
    EXPECT_EQ(block(CompressorBlock).order, order);
    EXPECT_EQ(block(CompressorBlock).button->getBounds(), placed);
    // The others close up as if it had gone: the reverb moves into its place.
    EXPECT_EQ(block(ReverbBlock).order, order);
}

TEST_F(SignalChainComponentTest, SignalLineRisesIntoTheLoopBlock)
{
    struct Point
    {
        // One expected path element with its end point. The control points of a curve are not
        // compared.
        juce::Path::Iterator::PathElementType type;
        float x;
        float y;
    };
    using Element = juce::Path::Iterator::PathElementType;
    // 870 x 129: line at 88, margin 21, the loop (order 1) at R = 63.
    // clang-format off
    const std::vector<Point> expected = {
        {Element::startNewSubPath,   8, 88},  // along the line
        {Element::lineTo,           69, 88},  // to R + 6
        {Element::cubicTo,          79, 78},  // bending up
        {Element::lineTo,           79, 40},  // into the loop block
        {Element::startNewSubPath,  87, 27},  // out of it: L - margin - 40
        {Element::lineTo,           87, 78},
        {Element::cubicTo,          97, 88},  // bending back onto the line
        {Element::lineTo,          862, 88},  // to W - 8
    };
    // clang-format on
    juce::Path::Iterator it(chain.getSignalPath());
    for (const auto& point : expected)
    {
        // The iterator holds no element until next() has been called. A path that is too short
        // ends the test here, before stale values are compared.
        ASSERT_TRUE(it.next());
        EXPECT_EQ(it.elementType, point.type);
        // A cubic element keeps its two control points in the first two pairs and its end in x3
        // and y3, while the other kinds used here have their point in x1 and y1.
        const bool cubic = it.elementType == Element::cubicTo;
        EXPECT_FLOAT_EQ(cubic ? it.x3 : it.x1, point.x);
        EXPECT_FLOAT_EQ(cubic ? it.y3 : it.y1, point.y);
    }
    // Nothing may follow, not even a closing element: both parts of the line stay open.
    EXPECT_FALSE(it.next());

    // Another size: line at H/2 + 24, margin (W - 8) / 40, pitch (W - 8 - margin) / 20.
    chain.setSize(440, 100);
    // For 440 x 100 the line is at 74, the margin 432 / 40 = 10 and the pitch 422 / 20 = 21. The
    // loop, still at order 1, starts at x = 31 and y = 6, and the cabinet at place 19 at x = 409
    // and y = 54.
    const auto& loop = block(LoopBlock);
    EXPECT_EQ(loop.button->getBounds(), juce::Rectangle<int>(10 + 21 * loop.order, 74 - 68, 40, 40));
    EXPECT_EQ(block(CabinetBlock).button->getBounds(), juce::Rectangle<int>(10 + 21 * 19, 74 - 20, 40, 40));
    const auto bounds = chain.getSignalPath().getBounds();
    EXPECT_FLOAT_EQ(bounds.getX(), 8.0f);
    EXPECT_FLOAT_EQ(bounds.getRight(), 432.0f);
    // The highest point is where the line leaves the loop block: line minus margin minus 40, here
    // 24. At the first size the same sum gave 88 - 21 - 40 = 27.
    EXPECT_FLOAT_EQ(bounds.getY(), 74.0f - 10.0f - 40.0f);
    EXPECT_FLOAT_EQ(bounds.getBottom(), 74.0f);
}

TEST_F(SignalChainComponentTest, LineIsDrawnDarkRedUnderTheBlocks)
{
    const auto picture = chain.createComponentSnapshot(chain.getLocalBounds(), true, 1.0f);
    // Between two blocks of the row, on the line.
    const auto onLine = picture.getPixelAt(62, 88);
    // The first block ends at x = 61 and the loop starts at 63, so column 62 is uncovered, and the
    // line does not bend before 69. Limits instead of an exact colour leave room for blended
    // edges.
    EXPECT_GT(onLine.getRed(), 90);
    EXPECT_LT(onLine.getGreen(), 40);
    // Eight pixels above the line nothing is painted, so the component has no background of its
    // own.
    EXPECT_EQ(picture.getPixelAt(62, 80).getAlpha(), 0);
}

TEST_F(SignalChainComponentTest, RestyleShowsStateAndSelection)
{
    struct Case
    {
        bool on;
        bool selected;
    };
    // The cases run on one chain, so each restyle starts from the look the previous case left
    // behind.
    for (const auto c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}})
    {
        chain.setBlockEnabled(DelayBlock, c.on);
        // One block is selected at a time: choosing the amp is what leaves the delay unselected.
        chain.setSelectedBlock(c.selected ? DelayBlock : AmpBlock);
        const auto& b = block(DelayBlock);
        SCOPED_TRACE(testing::Message() << "on " << c.on << ", selected " << c.selected);
        EXPECT_EQ(b.label->findColour(juce::Label::textColourId), juce::Colour(c.on ? 0xFF000000 : 0xFF939393));
        // Comparing two juce::Image objects asks whether they share the same pixel data, not
        // whether they look alike. The button must therefore hold the block's stored picture
        // itself.
        EXPECT_TRUE(b.button->getNormalImage() == (c.on ? b.onNormal : b.offNormal));
        EXPECT_TRUE(b.button->getOverImage() == (c.on ? b.onHighlight : b.offHighlight));
        EXPECT_TRUE(b.button->getDownImage() == (c.on ? b.onHighlight : b.offHighlight));
        // The selection shows in the toggle state alone. The pictures and the text colour depend
        // on whether the block is on.
        EXPECT_EQ(b.button->getToggleState(), c.selected);
    }
    EXPECT_TRUE(block(DelayBlock).offNormal == getImage(ImageId::chainDarkGreyBlock));
    // Changes made through the setters are not reported back, so a handler that calls them in
    // response to an event does not set off another.
    EXPECT_TRUE(handler.events.empty());
}

TEST_F(SignalChainComponentTest, TintMultipliesEveryChannelOfACopy)
{
    juce::Image image(juce::Image::ARGB, 2, 1, true);
    image.setPixelAt(0, 0, juce::Colour(0xFFC86432));
    image.setPixelAt(1, 0, juce::Colour(0xFFFFFFFF));

    const auto tinted = SignalChainComponent::tint(image, juce::Colour(0xFFFF8000));
    // Channel by channel, c * t / 255: red 200 * 255 / 255 = 200, green 100 * 128 / 255 = 50, blue
    // 50 * 0 = 0. White takes on the tint itself.
    EXPECT_EQ(tinted.getPixelAt(0, 0), juce::Colour(0xFFC83200));
    EXPECT_EQ(tinted.getPixelAt(1, 0), juce::Colour(0xFFFF8000));
    const auto faded = SignalChainComponent::tint(image, juce::Colour(0x66FFFFFF));
    EXPECT_EQ(faded.getPixelAt(1, 0).getAlpha(), 102);
    // Copying a juce::Image copies a handle to the same pixels, so the tint needs a real duplicate
    // to leave its input alone.
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(0xFFC86432)) << "the original changed";
    EXPECT_FALSE(SignalChainComponent::tint({}, juce::Colours::red).isValid());

    // The block colours: hue k/16 at full saturation, hues past 1 wrapping round.
    const auto light = getImage(ImageId::chainLightGreyBlock);
    ASSERT_TRUE(light.isValid());
    // A pixel outside a picture reads as transparent black. The inequality below would fail if the
    // samples all missed.
    const auto centre = [](const juce::Image& picture) { return picture.getPixelAt(picture.getWidth() / 2, 40); };
    const auto lightCentre = SignalChainComponent::tint(light, juce::Colour::fromHSV(0.0f, 1.0f, 0.9f, 1.0f));
    EXPECT_EQ(centre(block(AmpBlock).onNormal), centre(lightCentre));
    // Hue is a fraction of a full turn, so 16/16 gives the same colour as 0/16, and two blocks can
    // share a colour without sharing k.
    EXPECT_EQ(centre(block(ParametricEQ1Block).onNormal), centre(block(AmpBlock).onNormal));
    EXPECT_EQ(centre(block(PitchShifterBlock).onHighlight), centre(block(DelayBlock).onHighlight));
    EXPECT_NE(centre(block(CabinetBlock).onNormal), centre(block(AmpBlock).onNormal));
    // Switched off, blocks of different hue look the same.
    EXPECT_EQ(centre(block(AmpBlock).offHighlight), centre(block(ReverbBlock).offHighlight));
}

TEST_F(SignalChainComponentTest, ClicksSelectAndDoubleClicksToggle)
{
    // Puts the chain on the desktop and takes it off again at the end of the test, before the
    // fixture destroys it.
    SyntheticMouse mouse(chain);
    const auto cabinet = block(CabinetBlock).button->getBounds().getCentre();
    const auto loop = block(LoopBlock).button->getBounds().getCentre();
    struct Case
    {
        const char* what;
        // The lambdas hold references to the mouse and the two centres, and run inside this test,
        // while those still exist.
        std::function<void()> input;
        std::vector<std::string> events;
    };
    // clang-format off
    const Case cases[] = {
        {"click", [&] { mouse.click(cabinet); }, {"selected 2"}},
        {"double-click", [&] { mouse.doubleClick(cabinet); }, {"selected 2", "toggled 2"}},
        {"two clicks apart", [&] { mouse.click(loop); mouse.pause(); mouse.click(loop); },
         {"selected 12", "selected 12"}},
        {"click beside the blocks", [&] { mouse.doubleClick({5, 5}); }, {}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        handler.events.clear();
        // Moves the clock past the double-click time, or the first click of a case could pair with
        // the last one before it. Within a double-click the block is selected once, and the second
        // click adds just the toggle.
        mouse.pause();
        c.input();
        EXPECT_EQ(handler.events, c.events) << c.what;
    }
}
