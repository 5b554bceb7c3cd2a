// The response curve view's arithmetic and what the pages give it to draw.
#include "CabinetsComponent.h"
#include "ParameterCatalogue.h"
#include "ResponseCurveView.h"
#include "ResponseTraces.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velorix;

namespace
{
// On a log scale the three decades from 20 Hz to 20 kHz share the width evenly. The geometric
// mean, about 632 Hz, therefore lands on the middle, 10 + 300 / 2 = 160, and 5 Hz is held at the
// left edge.
TEST(ResponseCurveViewTest, FrequenciesRunLogarithmicallyAndLevelsClampToTheRange)
{
    // The edges are x 10 to 310 and y 20 to 120; the offsets show up any result that forgets the
    // plot's origin.
    const juce::Rectangle<float> plot{10.0f, 20.0f, 300.0f, 100.0f};
    EXPECT_FLOAT_EQ(ResponseCurveView::xForFrequency(20.0, plot), 10.0f);
    EXPECT_FLOAT_EQ(ResponseCurveView::xForFrequency(20000.0, plot), 310.0f);
    EXPECT_NEAR(ResponseCurveView::xForFrequency(std::sqrt(20.0 * 20000.0), plot), 160.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ResponseCurveView::xForFrequency(5.0, plot), 10.0f);

    // Pixels grow downwards, so the highest level has the smallest y. A level below the range and
    // a NaN both end on the bottom edge, which keeps the drawn path finite.
    EXPECT_FLOAT_EQ(ResponseCurveView::yForDecibels(24.0, -24.0, 24.0, plot), 20.0f);
    EXPECT_FLOAT_EQ(ResponseCurveView::yForDecibels(0.0, -24.0, 24.0, plot), 70.0f);
    EXPECT_FLOAT_EQ(ResponseCurveView::yForDecibels(-120.0, -24.0, 24.0, plot), 120.0f);
    EXPECT_FLOAT_EQ(ResponseCurveView::yForDecibels(std::nan(""), -24.0, 24.0, plot), 120.0f);
}

TEST(ResponseCurveViewTest, GridHasZeroAndEvenSteps)
{
    // Spans of 48 and 54 dB step by 12, a span of 36 by 6. In the second case the lines stop at 0,
    // because the next one, 12, would lie above the top of 6.
    EXPECT_EQ(ResponseCurveView::decibelGrid(-24.0, 24.0), (std::vector<double>{-24, -12, 0, 12, 24}));
    EXPECT_EQ(ResponseCurveView::decibelGrid(-48.0, 6.0), (std::vector<double>{-48, -36, -24, -12, 0}));
    EXPECT_EQ(ResponseCurveView::decibelGrid(-18.0, 18.0), (std::vector<double>{-18, -12, -6, 0, 6, 12, 18}));
}

// Values are given by parameter id but a preset is keyed by storage slot. The lookup is
// dereferenced unchecked, so each id passed here must have storage.
ParameterSet presetWith(std::initializer_list<std::pair<int32_t, float>> values)
{
    ParameterSet preset;
    for (const auto& [id, value] : values)
        preset[uint32_t(ParameterCatalogue::storage(id)->slot)] = value;
    return preset;
}

TEST(ResponseTracesTest, EqBlockIsDrawnOverTheWholeChainAndDimmedWhenOff)
{
    // PEQ 1 on with a 6 dB peak, PEQ 2 off.
    const auto preset = presetWith({{109, 1.0f}, {110, 11.0f}, {112, 6.0f}, {115, 0.0f}});
    // The first trace is the block alone and the second the chain. With PEQ 2 off, the chain's
    // peak is that of PEQ 1.
    const auto on = ResponseTraces::forEqBlock(17, preset);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_FALSE(on[0].dimmed);
    EXPECT_EQ(on[0].label, "Parametric EQ 1");
    EXPECT_NEAR(on[0].response.peakDecibels(), 6.0, 0.1);
    EXPECT_EQ(on[1].label, ResponseTraces::chainLabel);
    EXPECT_NEAR(on[1].response.peakDecibels(), 6.0, 0.1);

    const auto off = ResponseTraces::forEqBlock(18, preset);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_TRUE(off[0].dimmed);
    EXPECT_EQ(off[0].label, juce::String("Parametric EQ 2") + ResponseTraces::offSuffix);

    // A block that is no equaliser gives no traces at all, not even the chain.
    EXPECT_TRUE(ResponseTraces::forEqBlock(4, preset).empty());
}

// Records the slots the page reports and ignores the rest of the interface.
struct SelectionHandler : CabinetsComponent::Handler
{
    void renameCabinet(int, const juce::String&) override {}
    void importCabinet(int) override {}
    void exportCabinet(int) override {}
    void renameCabinetByDialog(int) override {}
    void copyCabinet(int) override {}
    void cabinetSelected(int index) override { selected.push_back(index); }
    std::vector<int> selected;
};

TEST(ResponseTracesTest, CabinetsPageAsksForTheSelectedSlotOnceAndDrawsBothCabinets)
{
    SelectionHandler handler;
    CabinetsComponent page(handler);
    // Repeating slot 4 must not report it a second time, or the handler would be asked again for a
    // cabinet already selected.
    page.selectSlot(4);
    page.selectSlot(4);
    page.selectSlot(20);
    EXPECT_EQ(handler.selected, (std::vector<int>{4, 20}));

    VelorixData::Cabinet user;
    user.name = "Room";
    user.samples[0] = 1.0f;
    VelorixData::Cabinet own = user;
    // Without a name the label is the bare "Preset", with no colon after it.
    own.name = "";
    page.showResponses(ResponseTraces::forCabinets(user, own));
    const auto& traces = page.getResponseCurve().getTraces();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].label, "User: Room");
    EXPECT_EQ(traces[1].label, "Preset");
    // A lone sample of 1 is an impulse with a flat response: 20 * log10(1) = 0 dB.
    EXPECT_NEAR(traces[0].response.peakDecibels(), 0.0, 1e-6);
    EXPECT_FALSE(page.getResponseCurve().getBounds().intersects(CabinetsComponent::nameBounds(31)));
}
} // namespace
