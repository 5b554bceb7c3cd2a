#include "UnitIdentity.h"

namespace Velorix
{
namespace
{
constexpr const char* virtualUnitProduct = "Velorix Virtual Unit";
// Not of the form of a serial number a unit is given in the factory.
constexpr const char* virtualUnitSerialNumber = "VIRTUAL-UNIT-EMULATED";
} // namespace

UnitIdentity UnitIdentity::virtualUnit()
{
    return {virtualUnitProduct, virtualUnitSerialNumber};
}

bool UnitIdentity::isVirtualUnit() const
{
    return product == virtualUnitProduct && serialNumber == virtualUnitSerialNumber;
}
} // namespace Velorix
