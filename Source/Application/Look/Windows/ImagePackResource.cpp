// The image pack of the Windows program: its own raw-data resource 678,
// compiled in by the resource script (Resources/Windows/VelorixEditor.rc.in).

#include "ImagePackResource.h"

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace Velorix
{
namespace
{
constexpr WORD imagePackResourceId = 678;

// The resource's bytes, mapped with the program; none when it is missing.
ImagePackBytes imagePackResource()
{
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(imagePackResourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (found == nullptr)
        return {nullptr, 0};
    HGLOBAL loaded = LoadResource(program, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {nullptr, 0};
    return {bytes, static_cast<size_t>(SizeofResource(program, found))};
}
} // namespace

ImagePack::ReadFunction builtInImagePackReader()
{
    const ImagePackBytes pack = imagePackResource();
    return ImagePack::memoryReader(pack.data, pack.size);
}
} // namespace Velorix
