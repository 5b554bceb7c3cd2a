/*
 * Lays out one image button and one label per catalogue entry along a drawn signal line, and
 * reports clicks to the Handler. A click changes nothing here by itself: the look follows only
 * when the owner calls setSelectedBlock, setBlockEnabled or setBlockPosition. A new position goes
 * through relayout, which works out each block's order from the slot table, and then layOut, which
 * turns order into pixels and rebuilds the line. A resize needs only layOut. Selection and
 * enabling change only the styling.
 */
#include "SignalChainComponent.h"

#include "ImageIds.h"
#include "ImageRegistry.h"

#include <cmath>

namespace Velorix
{
namespace
{
constexpr int blockSize = 40;
constexpr int raisedHeight = 48;
constexpr float labelFontHeight = 14.0f;
const juce::Colour onTextColour(0xFF000000);
const juce::Colour offTextColour(0xFF939393);
const juce::Colour signalColour(0xFF8B1515);
constexpr float signalThickness = 1.5f;

// Standard HSB to RGB, opaque; hues of 1 and above wrap round.
juce::Colour colourOf(float hue, float saturation, float brightness)
{
    // Subtracting the floor keeps the fraction: a hue of 1.25 becomes 0.25.
    return juce::Colour::fromHSV(hue - std::floor(hue), saturation, brightness, 1.0f);
}

// a * b / 255, rounded: one channel multiplied by a tint channel taken as a fraction of 255.
juce::uint8 scaleChannel(juce::uint8 value, juce::uint8 factor)
{
    // Adding 127 before the division rounds to nearest: 200 by 128 is 25600, and 25727 / 255 gives
    // 100. A factor of 255 leaves the value unchanged.
    return juce::uint8((int(value) * int(factor) + 127) / 255);
}
} // namespace

// The handler is held by reference and must outlive this component; the slots are copied.
SignalChainComponent::SignalChainComponent(Handler& chainHandler, const std::vector<ChainBlockDescription>& catalogue,
                                           const std::vector<ChainSlot>& chainSlots)
    : handler(chainHandler), slots(chainSlots)
{
    const auto light = getImage(ImageId::chainLightGreyBlock);
    const auto dark = getImage(ImageId::chainDarkGreyBlock);
    // Zero saturation makes this a grey whatever the hue, so the light image is darkened to about
    // a quarter. It does not depend on the block, so it is made once and shared.
    const auto offHighlight = tint(light, colourOf(0.0f, 0.0f, 0.25f));
    for (const auto& description : catalogue)
        addBlock(description, light, dark, offHighlight);
    // The component has no size yet, so this settles order and styling; the useful bounds come
    // with the first resized().
    relayout();
}

SignalChainComponent::~SignalChainComponent()
{
    // The buttons are still alive here, as the map is destroyed only after this body has run.
    for (auto& entry : blocks)
    {
        entry.second.button->removeListener(this);
        entry.second.button->removeMouseListener(this);
    }
}

void SignalChainComponent::addBlock(const ChainBlockDescription& description, const juce::Image& light,
                                    const juce::Image& dark, const juce::Image& offHighlight)
{
    ChainBlock block;
    block.type = description.type;
    block.name = description.name;
    block.hue = description.hue;
    block.raised = description.raised;
    block.onNormal = tint(light, colourOf(block.hue, 1.0f, 0.9f));
    block.onHighlight = tint(light, colourOf(block.hue, 0.8f, 1.0f));
    block.offNormal = dark;
    block.offHighlight = offHighlight;

    block.button = std::make_unique<juce::ImageButton>(block.name);
    block.button->setTitle(block.name);
    block.button->addListener(this);
    // Mouse events on a button go to the button, not to its parent, so the chain has to register
    // to see them. False leaves out the button's own children.
    block.button->addMouseListener(this, false);
    addAndMakeVisible(*block.button);

    block.label = std::make_unique<juce::Label>(block.name, block.name);
    block.label->setFont(juce::Font(labelFontHeight));
    block.label->setJustificationType(juce::Justification::centred);
    block.label->setBorderSize({});
    // The label covers the button exactly, so it must let clicks through to it.
    block.label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*block.label);

    // Moving the block into the map leaves the button and label at their addresses, so the
    // parent's child list and blockOfButton stay valid.
    blocks[block.type] = std::move(block);
}

juce::Image SignalChainComponent::tint(const juce::Image& image, juce::Colour tintColour)
{
    if (!image.isValid())
        return {};
    // A juce::Image shares its pixels when copied, so a real duplicate is needed to leave the
    // source untouched. ARGB gives the result an alpha channel to scale.
    auto result =
        image.getFormat() == juce::Image::ARGB ? image.createCopy() : image.convertedToFormat(juce::Image::ARGB);
    juce::Image::BitmapData pixels(result, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto colour = pixels.getPixelColour(x, y);
            pixels.setPixelColour(x, y,
                                  juce::Colour(scaleChannel(colour.getRed(), tintColour.getRed()),
                                               scaleChannel(colour.getGreen(), tintColour.getGreen()),
                                               scaleChannel(colour.getBlue(), tintColour.getBlue()),
                                               scaleChannel(colour.getAlpha(), tintColour.getAlpha())));
        }
    return result;
}

const SignalChainComponent::ChainBlock* SignalChainComponent::findBlock(int32_t blockType) const
{
    const auto found = blocks.find(blockType);
    return found == blocks.end() ? nullptr : &found->second;
}

SignalChainComponent::ChainBlock* SignalChainComponent::blockOfButton(const juce::Component* component)
{
    // Compares addresses, so a component that is not one of the chain's buttons, such as the chain
    // itself, gives null.
    for (auto& entry : blocks)
        if (entry.second.button.get() == component)
            return &entry.second;
    return nullptr;
}

void SignalChainComponent::setSelectedBlock(int32_t blockType)
{
    // Every block is restyled because the previously selected one must lose its highlight too. A
    // type that matches no block, such as the initial -1, leaves none selected.
    selectedBlock = blockType;
    for (auto& entry : blocks)
        restyle(entry.second);
}

void SignalChainComponent::setBlockPosition(int32_t blockType, int position)
{
    const auto found = blocks.find(blockType);
    if (found == blocks.end())
        return;
    found->second.position = position;
    // One move can change the order of other blocks as well, so the whole row is worked out again.
    relayout();
}

void SignalChainComponent::setBlockEnabled(int32_t blockType, bool on)
{
    const auto found = blocks.find(blockType);
    if (found == blocks.end())
        return;
    found->second.enabled = on;
    restyle(found->second);
}

void SignalChainComponent::restyle(ChainBlock& block)
{
    const auto noOverlay = juce::Colours::transparentBlack;
    const auto& normal = block.enabled ? block.onNormal : block.offNormal;
    const auto& highlight = block.enabled ? block.onHighlight : block.offHighlight;
    block.label->setColour(juce::Label::textColourId, block.enabled ? onTextColour : offTextColour);
    // The first false keeps the button at the size layOut gave it; the two trues scale the image
    // to fit and keep its proportions.
    block.button->setImages(false, true, true, normal, 1.0f, noOverlay, highlight, 1.0f, noOverlay, highlight, 1.0f,
                            noOverlay);
    // A toggled-on image button draws its down image: the selected block shows its highlight.
    block.button->setToggleState(block.type == selectedBlock, juce::dontSendNotification);
}

void SignalChainComponent::relayout()
{
    for (auto& entry : blocks)
        restyle(entry.second);

    // A block stands in the slot matching its position; one whose position
    // matches no slot keeps the place it had.
    int order = 0;
    // Order counts matched slots, not slot indices: if the first and third slots match and the
    // second does not, their blocks get orders 0 and 1, with no gap. The slot table must therefore
    // be listed from left to right.
    for (const auto& slot : slots)
    {
        const auto found = blocks.find(slot.block);
        if (found != blocks.end() && found->second.position == slot.position)
            found->second.order = order++;
    }
    layOut();
}

void SignalChainComponent::layOut()
{
    const int width = getWidth();
    const int lineY = getHeight() / 2 + 24;
    const int margin = (width - 8) / 40;
    // Integer arithmetic: at width 648 with 8 blocks, margin is 640 / 40 = 16 and pitch is 624 / 8
    // = 78, so the block of order 2 starts at x = 172. The empty case avoids dividing by zero.
    const int pitch = blocks.empty() ? 0 : (width - 8 - margin) / int(blocks.size());

    int raisedX = 0;
    for (auto& entry : blocks)
    {
        auto& block = entry.second;
        const int x = margin + pitch * block.order;
        // An ordinary block is centred on the line, 20 pixels either side; a raised one sits 48
        // higher, so its bottom edge is 28 above the line.
        const int top = block.raised ? lineY - 20 - raisedHeight : lineY - 20;
        block.button->setBounds(x, top, blockSize, blockSize);
        block.label->setBounds(x, top, blockSize, blockSize);
        if (block.raised)
            raisedX = x;
    }

    // The line leaves the row just before the raised block, rises into it
    // and comes back down after it.
    const auto line = float(lineY);
    const auto r = float(raisedX);
    signalPath.clear();
    // Two separate strokes: one climbs at r + 16, the other descends at r + 24. Both have their
    // upper ends inside the raised block's square, and the buttons are painted over them, being
    // children.
    signalPath.startNewSubPath(8.0f, line);
    signalPath.lineTo(r + 6.0f, line);
    signalPath.cubicTo(r + 11.0f, line, r + 16.0f, line - 5.0f, r + 16.0f, line - 10.0f);
    signalPath.lineTo(r + 16.0f, line - 48.0f);
    signalPath.startNewSubPath(r + 24.0f, line - float(margin) - 40.0f);
    signalPath.lineTo(r + 24.0f, line - 10.0f);
    signalPath.cubicTo(r + 24.0f, line - 5.0f, r + 29.0f, line, r + 34.0f, line);
    signalPath.lineTo(float(width - 8), line);
    repaint();
}

void SignalChainComponent::paint(juce::Graphics& g)
{
    g.setColour(signalColour);
    g.strokePath(signalPath,
                 juce::PathStrokeType(signalThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SignalChainComponent::resized()
{
    layOut();
}

void SignalChainComponent::buttonClicked(juce::Button* button)
{
    // The second click of a double-click toggles the block (mouseDoubleClick)
    // rather than selecting it once more.
    if (pressIsRepeatClick)
        return;
    if (const auto* block = blockOfButton(button))
        handler.blockSelected(block->type);
}

void SignalChainComponent::mouseDown(const juce::MouseEvent& event)
{
    // The chain also receives presses on its own background here, and those must not count, hence
    // the button check.
    pressIsRepeatClick = blockOfButton(event.eventComponent) != nullptr && event.getNumberOfClicks() > 1;
}

void SignalChainComponent::mouseUp(const juce::MouseEvent&)
{
    // The button has reported its click by now (a button clicks in its own
    // mouseUp, before its listeners hear of it).
    pressIsRepeatClick = false;
}

void SignalChainComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    // Arrives after the second release, so a double-click selects on its first click and toggles
    // on its second.
    if (const auto* block = blockOfButton(event.eventComponent))
        handler.blockEnableToggled(block->type);
}
} // namespace Velorix
