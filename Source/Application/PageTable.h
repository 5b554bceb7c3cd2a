#pragma once

#include "CommandIds.h"
#include "iMainComponent.h"

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
class EditorCommands;
class ParameterModel;
class StatusHost;

// What a page is built with. Everything outlives the pages.
struct PageContext
{
    ParameterModel& model;
    StatusHost& host;
    EditorCommands& commands;
};

// One row per page of the main window, in the order of their buttons: the
// tabs, the Ctrl+number keys, the File menu, the lazy building and the
// benchmarks all read it. A new page is one row here and its class.
struct PageRow
{
    const char* title;   // "Show the <title> page" in the key list
    const char* caption; // the button's text when the artwork is missing
    int buttonX;
    int offImage;
    int onImage;
    int backgroundImage;
    char key; // Ctrl+key shows the page
    // The page's own items of the File menu, below the window's.
    CommandIds::MenuList menu;
    std::function<std::unique_ptr<iMainComponent>(PageContext&)> make;
    // Whether the page is of use with no unit attached: the plea to connect
    // one then leaves it uncovered.
    bool worksWithoutUnit = false;
};

const std::vector<PageRow>& pageTable();
} // namespace Velorix
