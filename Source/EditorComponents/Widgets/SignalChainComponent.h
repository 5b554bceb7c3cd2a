#pragma once

#include "SignalChainTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace Velorix
{
// The current preset's effect blocks as a row of coloured squares on the
// signal line, in the order the unit processes them, the effects loop raised
// above the line. It knows nothing of the service: the page tells it each
// block's position and state and hears the clicks through the Handler.
// Message thread only.
class SignalChainComponent : public juce::Component, public juce::Button::Listener
{
public:
    // Called on the message thread.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void blockSelected(int32_t blockType) = 0;
        virtual void blockEnableToggled(int32_t blockType) = 0;
    };

    // A block as the chain keeps it.
    struct ChainBlock
    {
        int32_t type = 0;
        juce::String name;
        float hue = 0.0f;
        bool raised = false;
        std::unique_ptr<juce::ImageButton> button;
        std::unique_ptr<juce::Label> label;
        int order = -1;
        int position = 0;
        bool enabled = false;
        juce::Image onNormal;
        juce::Image offNormal;
        juce::Image onHighlight;
        juce::Image offHighlight;
    };

    SignalChainComponent(Handler& handler, const std::vector<ChainBlockDescription>& blocks,
                         const std::vector<ChainSlot>& slots);
    ~SignalChainComponent() override;

    void setSelectedBlock(int32_t blockType);
    void setBlockPosition(int32_t blockType, int position);
    void setBlockEnabled(int32_t blockType, bool on);

    int32_t getSelectedBlock() const { return selectedBlock; }
    // Null for a type the chain does not hold.
    const ChainBlock* findBlock(int32_t blockType) const;
    const juce::Path& getSignalPath() const { return signalPath; }

    // Copy of `image` with each pixel's channels multiplied by the tint's.
    static juce::Image tint(const juce::Image& image, juce::Colour tintColour);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    // The chain listens to its buttons' mouse events (as their mouse
    // listener) to tell a double-click's second click from a new click.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    void addBlock(const ChainBlockDescription& description, const juce::Image& light, const juce::Image& dark,
                  const juce::Image& offHighlight);
    void relayout();
    void layOut();
    void restyle(ChainBlock& block);
    ChainBlock* blockOfButton(const juce::Component* component);

    Handler& handler;
    std::vector<ChainSlot> slots;
    std::map<int32_t, ChainBlock> blocks;
    int32_t selectedBlock = -1;
    juce::Path signalPath;
    // Set while a button is pressed for the second (or later) click of a
    // multiple click: that press toggles the block instead of selecting it again.
    bool pressIsRepeatClick = false;
};
} // namespace Velorix
