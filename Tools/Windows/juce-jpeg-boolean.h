// Force-included into the JUCE modules of the Windows build. On Windows,
// libjpeg-turbo's jmorecfg.h does not declare 'boolean' once windows.h has
// (as unsigned char), so the namespace JUCE's JPEG loader wraps jpeglib.h in
// lacks the name it later imports. Declared here with windows.h's type,
// which is also what the library was built with.
#pragma once
#ifdef __cplusplus
namespace juce
{
namespace jpeglibNamespace
{
typedef unsigned char boolean;
}
}
#endif
