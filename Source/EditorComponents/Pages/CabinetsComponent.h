#pragma once

#include "InPlaceNameEditor.h"
#include "CabinetNameLabel.h"
#include "CabinetHandler.h"
#include "ParameterModel.h"
#include "SimpleImageButton.h"
#include "iMainComponent.h"

#include "ResponseCurveView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Velorix
{
class EditorCommands;

// The cabinets page: the unit's 32 user cabinet slots in two columns, each
// with a load button and its name. A name is selected by a press, renamed
// in place by a double click, and offers import, export, rename and copy on
// a right-button press. Every operation goes to the handler: the editor's
// cabinet commands, or one a test gives. With the model, the page keeps its
// names current in each update pass. Message thread only.
class CabinetsComponent : public iMainComponent,
                          private juce::AsyncUpdater,
                          private juce::TextEditor::Listener,
                          private ParameterModel::Listener
{
public:
    using Handler = CabinetHandler;

    static constexpr int slotCount = 32;
    static constexpr int rowsPerColumn = 16;

    // The page on the editor's commands, which it tells its selected slot;
    // the model and the commands must outlive it.
    CabinetsComponent(ParameterModel& model, EditorCommands& commands);
    // The page alone, its operations going to `handler`.
    explicit CabinetsComponent(Handler& handler);
    ~CabinetsComponent() override;

    // The number text and name of a slot (others are ignored); closes the
    // slot's in-place rename.
    void setCabinetEntry(int index, const juce::String& number, const juce::String& name);

    void selectSlot(int index);
    void beginRename(int index);
    int getSelectedIndex() const { return selectedIndex; }
    int getRenameIndex() const { return renameIndex; }
    const std::pair<juce::String, juce::String>& getEntry(int index) const { return entries[size_t(index)]; }
    CabinetNameLabel& getNameLabel(int index) { return *nameLabels[size_t(index)]; }
    SimpleImageButton& getLoadButton(int index) { return *loadButtons[size_t(index)]; }
    InPlaceNameEditor& getEditor() { return editor; }
    // Runs a pending layout refresh now (tests).
    void flushRefresh() { handleUpdateNowIfNeeded(); }

    // The response curve beside the slots, and the texts it shows before a
    // cabinet is read.
    ResponseCurveView& getResponseCurve() { return responseCurve; }
    void showResponses(std::vector<ResponseCurveView::Trace> traces);
    void showResponsePlaceholder(const juce::String& text);
    static constexpr const char* selectPrompt = "Select a cabinet to see its response";

    static const juce::Rectangle<int> responseHeaderBounds;
    static const juce::Rectangle<int> responseCurveBounds;

    static juce::Rectangle<int> loadButtonBounds(int index);
    static juce::Rectangle<int> nameBounds(int index);

private:
    void build();
    void modelUpdated(const PendingUpdates& changes) override;
    void showReadResponses(int index, std::vector<ResponseCurveView::Trace> traces, bool busy);
    void buildHeaders();
    void buildSlot(int index);
    void closeRename();
    void handleAsyncUpdate() override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    ParameterModel* model = nullptr;
    EditorCommands* commands = nullptr;
    Handler& handler;
    std::vector<std::unique_ptr<SimpleImageButton>> loadButtons;
    std::vector<std::unique_ptr<CabinetNameLabel>> nameLabels;
    std::vector<std::pair<juce::String, juce::String>> entries;
    int renameIndex = -1;
    int selectedIndex = -1;
    InPlaceNameEditor editor;
    ResponseCurveView responseCurve;
    std::vector<std::unique_ptr<juce::Component>> owned;
};
} // namespace Velorix
