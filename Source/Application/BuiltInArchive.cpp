#include "BuiltInArchive.h"

namespace Velorix
{
// No firmware release is embedded in this build yet: the archive is empty and
// reading it fails as an empty zip does.
BuiltInArchiveBytes builtInArchiveBytes()
{
    return {};
}
} // namespace Velorix
