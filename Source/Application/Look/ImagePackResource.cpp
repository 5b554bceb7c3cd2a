/*
 * Wraps the linked-in pack bytes in an in-memory reader without copying them.
 */
#include "ImagePackResource.h"

namespace Velorix
{
ImagePack::ReadFunction builtInImagePackReader()
{
    const ImagePackBytes pack = imagePackData();
    return ImagePack::memoryReader(pack.data, pack.size);
}
} // namespace Velorix
