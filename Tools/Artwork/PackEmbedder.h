#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace Velorix
{
// Turns the pack into a C++ source file defining Velorix::imagePackData(),
// so that the program carries its artwork without a file beside it.
class PackEmbedder
{
public:
    static std::string source(const juce::MemoryBlock& pack);
};
} // namespace Velorix
