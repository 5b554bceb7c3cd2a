#pragma once

#include "GlobalPageLayout.h"
#include "ParameterLabel.h"
#include "ParameterMenu.h"
#include "SettingsPage.h"

#include <functional>
#include <map>

namespace Velorix
{
// The unit's global settings: levels, the global gate, cabinet output
// routing, power amp modeling, MIDI, output modes, the loop mode, the tuner,
// preset numbering, tempo, display contrast and the default preset. Knobs,
// menus and number fields go through the edit page's registry; the page
// keeps its toggles and radio buttons in step itself, through a map from
// parameter id to update actions that the edit page's update pass drives
// (refreshAll, parameterChanged). Message thread only.
class GlobalComponent : public SettingsPage
{
public:
    using UpdateAction = std::function<void(const ParameterValue&)>;

    GlobalComponent(EditComponent& editPage, VelorixEditorService& service);

    // Reads every toggle's and radio group's parameter from the service and
    // shows it; a parameter that cannot be read leaves its controls as they are.
    void refreshAll();
    // The same for the controls of one parameter.
    void parameterChanged(int32_t id);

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

    void toggleClicked(SimpleImageButton& button, int32_t id);
    void radioClicked(SimpleImageButton& button, int32_t id, int choice);

    std::multimap<int32_t, UpdateAction> updateActions;
};
} // namespace Velorix
