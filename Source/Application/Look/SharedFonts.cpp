/*
 * Keeps the shared fonts in one static array in which key k sits at index k - 1, so that key 5 is
 * index 4; create() fills it, release() empties it and get() reads it.
 */
#include "SharedFonts.h"

#include <array>
#include <memory>

namespace Velorix
{
namespace
{
std::array<std::unique_ptr<juce::Font>, SharedFonts::lastKey>& fonts()
{
    static std::array<std::unique_ptr<juce::Font>, SharedFonts::lastKey> store;
    return store;
}
} // namespace

void SharedFonts::create()
{
    auto& store = fonts();
    const juce::String sans = juce::Font::getDefaultSansSerifFontName();
    store[0] = std::make_unique<juce::Font>(sans, 14.0f, juce::Font::plain);
    store[1] = std::make_unique<juce::Font>(sans, 14.0f, juce::Font::italic);
    store[2] = std::make_unique<juce::Font>(sans, 12.0f, juce::Font::plain);
    store[3] = std::make_unique<juce::Font>(sans, 9.0f, juce::Font::plain);
    store[4] = std::make_unique<juce::Font>(sans, 16.0f, juce::Font::plain);
}

void SharedFonts::release()
{
    for (int key : {4, 3, 1, 5, 2})
        fonts()[size_t(key - 1)].reset();
}

// The reference holds until release() or another create() frees the font, so callers must not keep
// it longer.
const juce::Font& SharedFonts::get(int key)
{
    static const juce::Font fallback;
    if (key < firstKey || key > lastKey || !fonts()[size_t(key - 1)])
        return fallback;
    return *fonts()[size_t(key - 1)];
}
} // namespace Velorix
