#pragma once

#include "ImagePack.h"
#include "ImagePackData.h"

namespace Velorix
{
// A reader over the image pack built into the program.
ImagePack::ReadFunction builtInImagePackReader();
} // namespace Velorix
