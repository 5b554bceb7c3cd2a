#pragma once

#include <string>

namespace Velorix
{
// What a HID device says about itself beyond its vendor and product ids: its
// USB product and serial-number strings (empty when it gives none). The
// virtual unit, in-process and through the hidapi stand-in, gives a pair of
// its own that no real unit reports; firmware meant only for the virtual
// unit is sent to nothing else.
struct UnitIdentity
{
    std::string product;
    std::string serialNumber;

    static UnitIdentity virtualUnit();
    bool isVirtualUnit() const;
};
} // namespace Velorix
