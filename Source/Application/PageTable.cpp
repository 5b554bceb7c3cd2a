/*
 * Lists the main window's pages in one table, with a small factory function for each way of
 * building a page. A row stores its factory without calling it, so a page comes into being only
 * when a caller runs the row's make with a PageContext. The row order is the order of the buttons
 * and so of the page indexes.
 */
#include "PageTable.h"

#include "BackupComponent.h"
#include "CCAssignComponent.h"
#include "CabinetsComponent.h"
#include "EditComponent.h"
#include "EditorCommands.h"
#include "FootswitchAssignComponent.h"
#include "GlobalComponent.h"
#include "ImageIds.h"
#include "LibraryComponent.h"
#include "StatusHost.h"

namespace Velorix
{
namespace
{
// Serves the pages that need nothing but the model; the table names the page class as the template
// argument. Pages with more dependencies have their own function below.
template <typename Page> std::unique_ptr<iMainComponent> onModel(PageContext& context)
{
    return std::make_unique<Page>(context.model);
}

std::unique_ptr<iMainComponent> editPage(PageContext& context)
{
    return std::make_unique<EditComponent>(context.model, context.host, context.commands);
}

std::unique_ptr<iMainComponent> cabinetsPage(PageContext& context)
{
    return std::make_unique<CabinetsComponent>(context.model, context.commands);
}

// This page gets the backups object that the commands own, not the model, so both work on the same
// one.
std::unique_ptr<iMainComponent> backupPage(PageContext& context)
{
    return std::make_unique<BackupComponent>(context.commands.backups());
}

std::unique_ptr<iMainComponent> libraryPage(PageContext& context)
{
    return std::make_unique<LibraryComponent>(context.model, context.host, context.commands);
}
} // namespace

// The rows are built on the first call and shared afterwards, so the returned reference stays
// valid and the menu functions do not run during static initialisation. Buttons sit 131 pixels
// apart: 2, 133, 264 and so on up to 788, so an eighth at that spacing would start at 919. Rows
// without a final value keep worksWithoutUnit false; only the library sets it.
const std::vector<PageRow>& pageTable()
{
    using namespace ImageId;
    // clang-format off
    static const std::vector<PageRow> rows{
        {"Edit",         "EDIT",           2, editTabOff,       editTabOn,       editBackground,       '1', EditorCommands::presetMenu(),  editPage},
        {"Footswitches", "FOOTSWITCHES", 133, footswitchTabOff, footswitchTabOn, footswitchBackground, '2', {},                            onModel<FootswitchAssignComponent>},
        {"MIDI CC",      "MIDI CC",      264, midiCCTabOff,     midiCCTabOn,     midiCCBackground,     '3', {},                            onModel<CCAssignComponent>},
        {"Cabinets",     "CABINETS",     395, cabinetsTabOff,   cabinetsTabOn,   cabinetsBackground,   '4', EditorCommands::cabinetMenu(), cabinetsPage},
        {"Global",       "GLOBAL",       526, globalTabOff,     globalTabOn,     globalBackground,     '5', {},                            onModel<GlobalComponent>},
        {"Backup",       "BACKUP",       657, backupTabOff,     backupTabOn,     backupBackground,     '6', EditorCommands::backupMenu(),  backupPage},
        {"Library",      "LIBRARY",      788, libraryTabOff,    libraryTabOn,    libraryBackground,    '7', EditorCommands::libraryMenu(), libraryPage, true},
    };
    // clang-format on
    return rows;
}
} // namespace Velorix
