#pragma once

#include "GlobalPageLayout.h"
#include "ParameterLabel.h"
#include "ParameterMenu.h"
#include "SettingsPage.h"


namespace Velorix
{
// The unit's global settings: levels, the global gate, cabinet output
// routing, power amp modeling, MIDI, output modes, the loop mode, the tuner,
// preset numbering, tempo, display contrast and the default preset. Every
// control is bound to the parameter model. Message thread only.
class GlobalComponent : public SettingsPage
{
public:
    explicit GlobalComponent(ParameterModel& model);

    // Whether a toggle shows the value as on: the value truncated is not 0.
    static bool isOn(double value);
    // The value a click on a toggle sends for the current value.
    static double toggled(double value);
    // Whether a radio choice standing for `choice` is selected by the value.
    static bool selects(double value, int choice);

private:
    void buildTitles();
    void buildKnob(const GlobalPageLayout::KnobPlace& place);
    ParameterMenu& buildMenu(const GlobalPageLayout::BoxPlace& place);
    void buildNumberField(const GlobalPageLayout::BoxPlace& place);
    void buildToggle(const GlobalPageLayout::TogglePlace& place);
    void buildRadioGroup(const GlobalPageLayout::RadioGroupPlace& group);
    // The value label that every label of the page is: dragged, amber.
    void styleValueLabel(ParameterLabel& label, int fontKey);

    void toggleClicked(int32_t id);
};
} // namespace Velorix
