#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// The five fonts the pages share, by key 1 to 5: 14 plain, 14 italic,
// 12 plain, 9 plain, 16 plain, in the default sans-serif typeface. Made at
// start-up, released at shutdown; message thread only.
class SharedFonts
{
public:
    static constexpr int firstKey = 1;
    static constexpr int lastKey = 5;

    static void create();
    // Releases the fonts in the order 4, 3, 1, 5, 2.
    static void release();
    // The shared font of a key; the default font for an unknown key or
    // before create().
    static const juce::Font& get(int key);
};

// The keys by what they give.
namespace FontKey
{
constexpr int plain14 = 1;
constexpr int italic14 = 2;
constexpr int plain12 = 3;
constexpr int plain9 = 4;
constexpr int plain16 = 5;
} // namespace FontKey

inline const juce::Font& getFont(int key)
{
    return SharedFonts::get(key);
}
} // namespace Velorix
