/*
 * Draws the dimmed layer, box and text in paint, while the spinner, progress bar and offer buttons
 * are children placed by resized. Showing takes two steps: setShown marks the focus as pending and
 * the next paint grabs it. The offersShown flag is kept apart from the buttons, so it can be set
 * before or after setOffers.
 */
#include "OverlayComponent.h"

namespace Velorix
{
OverlayComponent::OverlayComponent()
{
    addAndMakeVisible(spinner);
    addChildComponent(progressBar);
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xFF222222));
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xFF555555));
    progressBar.setPercentageDisplay(false);
    setWantsKeyboardFocus(true);
}

void OverlayComponent::setStatusText(const juce::String& text, bool)
{
    title = firstLine(text);
    subtitle = afterFirstLine(text);
    repaint();
}

void OverlayComponent::setBusy(bool busy)
{
    spinner.setVisible(busy);
}

void OverlayComponent::setShown(bool shown)
{
    if (shown)
        focusPending = true;
    setVisible(shown);
}

void OverlayComponent::setOffers(std::vector<Offer> offers)
{
    offerButtons.clear();
    for (auto& offer : offers)
    {
        auto button = std::make_unique<juce::TextButton>(offer.caption);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF34373D));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF4A4E56));
        button->setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFE5E5E5));
        button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        button->setColour(juce::ComboBox::outlineColourId, juce::Colour(0xFF5A5E66));
        button->onClick = std::move(offer.run);
        addChildComponent(*button);
        offerButtons.push_back(std::move(button));
    }
    // New buttons were added hidden, so they take on the current flag here. The explicit resized
    // call is needed because the overlay's own size has not changed.
    setOffersShown(offersShown);
    resized();
}

void OverlayComponent::setOffersShown(bool shown)
{
    offersShown = shown;
    for (auto& button : offerButtons)
        button->setVisible(shown);
}

void OverlayComponent::setProgress(double value)
{
    // A negative value hides the bar. The bar holds a reference to progress and polls it, so
    // storing the value is enough.
    progressBar.setVisible(value >= 0.0);
    progress = value;
}

juce::Rectangle<int> OverlayComponent::boxBounds() const
{
    return {getWidth() / 2 - boxWidth / 2, getHeight() / 2 - boxHeight / 2, boxWidth, boxHeight};
}

void OverlayComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xBB333333));
    const auto box = boxBounds();
    g.setColour(juce::Colour(0xBB000000));
    g.fillRoundedRectangle(box.toFloat(), 32.0f);

    // Raising the whole area puts the title's centre 50 pixels above the box's; the subtitle, 35
    // lower, is centred 15 above it.
    const juce::Rectangle<int> textArea(box.getX(), box.getY() - textRaise, boxWidth, boxHeight);
    g.setColour(juce::Colours::white);
    g.setFont(titleHeight);
    g.drawFittedText(title, textArea, juce::Justification::centred, 2, 0.7f);
    g.setFont(subtitleHeight);
    g.drawFittedText(subtitle, textArea.translated(0, 35), juce::Justification::centred, 2, 0.7f);

    if (focusPending)
    {
        focusPending = false;
        grabKeyboardFocus();
    }
}

void OverlayComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    spinner.setBounds(w / 2 - spinnerSize / 2, textRaise / 2 + h / 2 - spinnerSize / 2, spinnerSize, spinnerSize);
    // Placed from the spinner, so it must come after it: the 10 high bar ends 15 pixels above the
    // spinner.
    progressBar.setBounds(w / 2 - barWidth / 2, spinner.getY() - 10 - 15, barWidth, barHeight);

    // The offers share the row evenly.
    const int count = int(offerButtons.size());
    if (count == 0)
        return;
    const auto box = boxBounds();
    const int rowWidth = boxWidth - 2 * offerInset;
    // Five offers in the 376 pixel row get (376 - 32) / 5 = 68 pixels each; the 4 left over are
    // split, so the first button starts 2 pixels further in.
    const int width = (rowWidth - (count - 1) * offerGap) / count;
    int x = box.getX() + offerInset + (rowWidth - count * width - (count - 1) * offerGap) / 2;
    for (auto& button : offerButtons)
    {
        button->setBounds(x, box.getY() + offerTop, width, offerHeight);
        x += width + offerGap;
    }
}
} // namespace Velorix
