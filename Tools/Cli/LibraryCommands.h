#pragma once

namespace Velorix
{
class CliApplication;

// "library list|search|add|tag": the preset library on disk, as the editor
// keeps it (the folder its settings name, or --dir). "list" and "search"
// show its presets, damaged files with their reason; "add" reads preset
// slots from the unit into new files of the library, never over a file
// already there; "tag" sets the tags of one of its files.
void registerLibraryCommands(CliApplication& application);
} // namespace Velorix
