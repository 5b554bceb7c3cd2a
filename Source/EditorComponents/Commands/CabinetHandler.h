#pragma once

#include <juce_core/juce_core.h>

namespace Velorix
{
// What the cabinets page asks of its commands. Message thread.
class CabinetHandler
{
public:
    virtual ~CabinetHandler() = default;
    virtual void renameCabinet(int index, const juce::String& name) = 0;
    virtual void importCabinet(int index) = 0;
    virtual void exportCabinet(int index) = 0;
    virtual void renameCabinetByDialog(int index) = 0;
    virtual void copyCabinet(int index) = 0;
    // A slot was selected: the handler may show its response curve.
    virtual void cabinetSelected(int) {}
};
} // namespace Velorix
