/*
 * Draws the progress bars, colours the pop-up menus and readies the file chooser's name box. In
 * drawProgressBar() the sign of lozengeWidth() chooses between a lozenge as long as the progress
 * and the moving stripes; the text goes on top of either.
 */
#include "VelorixLookAndFeel.h"

namespace Velorix
{
VelorixLookAndFeel::VelorixLookAndFeel()
{
    setColour(juce::ProgressBar::backgroundColourId, greyLevel(0.9f));
    setColour(juce::ProgressBar::foregroundColourId, greyLevel(0.5f));
    // Pop-up menus in the pages' charcoal and amber rather than white.
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xFF24211D));
    setColour(juce::PopupMenu::textColourId, juce::Colour(0xFFC9C0B2));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xFF8A8278));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xFF9A5A14));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(0xFFFFE7B8));
}

juce::Colour VelorixLookAndFeel::greyLevel(float level)
{
    // The cast drops the fraction: 0.9 gives 230.39 and so 230, 0.5 gives 127.998 and so 127.
    const auto byte = level <= 0.0f ? juce::uint8(0)
                      : level >= 1.0f ? juce::uint8(255)
                                      : juce::uint8(level * 255.996f);
    return juce::Colour(byte, byte, byte);
}

float VelorixLookAndFeel::lozengeWidth(double progress, int width)
{
    if (progress < 0.0 || progress > 1.0)
        return -1.0f;
    const double room = double(width - 2);
    // A bar 202 wide has room for 200, so a progress of 0.25 gives 50. Below a width of 2 the room
    // is negative; the limits turn that into 0, as a negative result would be taken for unknown
    // progress.
    return float(juce::jlimit(0.0, juce::jmax(0.0, room), progress * room));
}

void VelorixLookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                         double progress, const juce::String& text)
{
    const juce::Colour background = bar.findColour(juce::ProgressBar::backgroundColourId);
    const juce::Colour foreground = bar.findColour(juce::ProgressBar::foregroundColourId);
    g.fillAll(background);

    const float barWidth = lozengeWidth(progress, width);
    if (barWidth >= 0.0f)
        drawGlassLozenge(g, 1.0f, 1.0f, barWidth, float(height - 2), foreground, 0.5f, 0.0f, true, true, true, true);
    else
        drawStripes(g, width, height, foreground);

    if (text.isNotEmpty())
    {
        g.setColour(juce::Colour::contrasting(background, foreground));
        g.setFont(float(height) * 0.6f);
        g.drawText(text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void VelorixLookAndFeel::drawStripes(juce::Graphics& g, int width, int height, juce::Colour foreground)
{
    // A height of 0 would make the modulo below divide by zero and the stripe loop never advance.
    if (width <= 0 || height <= 0)
        return;
    const float period = 2.0f * float(height);
    // The stripes move one pixel left every 15 ms. At a height of 20 the offset runs from 0 to 39
    // and wraps after 600 ms, exactly one period, so no jump shows.
    const int offset = int(juce::Time::getMillisecondCounter() / 15 % juce::uint32(2 * height));
    juce::Path stripes;
    for (float x = float(-offset); x < float(width) + period; x += period)
        stripes.addQuadrilateral(x, 0.0f, x + period * 0.5f, 0.0f, x, float(height), x - period * 0.5f,
                                 float(height));

    juce::Image lozenge(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics imageGraphics(lozenge);
        drawGlassLozenge(imageGraphics, 1.0f, 1.0f, float(width - 2), float(height - 2), foreground, 0.5f, 0.0f,
                         true, true, true, true);
    }
    g.setTiledImageFill(lozenge, 0, 0, 0.85f);
    g.fillPath(stripes);
}
void VelorixLookAndFeel::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                                    juce::DirectoryContentsDisplayComponent* fileList,
                                                    juce::FilePreviewComponent* preview, juce::ComboBox* pathBox,
                                                    juce::TextEditor* fileNameBox, juce::Button* upButton)
{
    juce::LookAndFeel_V3::layoutFileBrowserComponent(browser, fileList, preview, pathBox, fileNameBox, upButton);
    if (fileNameBox != nullptr)
        prepareFileNameBox(*fileNameBox);
}

void VelorixLookAndFeel::prepareFileNameBox(juce::TextEditor& box)
{
    // The chooser's window passes the keyboard on to its first control.
    if (auto* window = box.findParentComponentOfClass<juce::FileChooserDialogBox>())
        window->setWantsKeyboardFocus(false);
    static const juce::Identifier prepared("velorixPrepared");
    // The framework lays the chooser out again when it is resized; without this mark that would
    // reset the selection while the user types.
    if (box.getProperties().contains(prepared))
        return;
    box.getProperties().set(prepared, true);
    box.setExplicitFocusOrder(1);
    // Typing replaces the name and keeps the extension.
    box.setSelectAllWhenFocused(false);
    const auto name = box.getText();
    const int dot = name.lastIndexOfChar('.');
    // In "Take.2.mid" the last dot is at 6, so "Take.2" is selected. A name with no dot (-1), or
    // with its only dot in front (0), is selected whole.
    box.setHighlightedRegion({0, dot > 0 ? dot : name.length()});
}
} // namespace Velorix
