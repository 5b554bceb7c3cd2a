#include "BuiltInArchive.h"

namespace Velorix
{
// The release's zip file, generated at build time from the virtual unit's
// release by velorix-archive-generator.
namespace GeneratedArchive
{
extern const size_t size;
extern const unsigned char data[];
} // namespace GeneratedArchive

BuiltInArchiveBytes builtInArchiveBytes()
{
    return {GeneratedArchive::data, GeneratedArchive::size};
}
} // namespace Velorix
