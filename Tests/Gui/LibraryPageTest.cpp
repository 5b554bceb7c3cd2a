/*
 * Runs the library page against a temporary folder of preset files and checks what the player
 * would see and what ends up on disk. The fixture writes the files first, then showPage() points
 * the commands at the folder and makes the page visible, which reads the folder. Tests act through
 * the page's own controls and pump messages where JUCE delivers a change later. Results are read
 * from the table, the details, the buttons, the log or a second library on the same folder. A unit
 * is attached only where slot or amp names matter.
 */
#include "BackupArchive.h"
#include "LayoutProperties.h"
#include "LibraryComponent.h"
#include "LibraryPageLayout.h"
#include "LibraryTags.h"
#include "LogCapture.h"
#include "MessagePump.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "PresetUpgrade.h"
#include "RecordingCommandHost.h"
#include "SafeFileWriter.h"
#include "ScriptedFileSteps.h"
#include "ServiceTestRig.h"
#include "SignalChainTables.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// Builds a preset with every chain block off but those listed in on, so a search for a block's
// name has a known answer. With {chorusEnable}, for example, the chorus is the one block left on.
VelorixData::Preset presetOf(const std::string& name, int32_t amp, std::vector<int32_t> on = {})
{
    VelorixData::Preset preset;
    preset.name = name;
    preset.params[presetVersionSlot] = float(presetVersionCurrent);
    // All blocks are switched off before the wanted ones are switched on; the other way round this
    // loop would undo them.
    for (const auto& block : chainBlockCatalogue())
        preset.params[uint32_t(ParameterCatalogue::storage(block.enableParameter)->slot)] = 0.0f;
    for (const auto id : on)
        preset.params[uint32_t(ParameterCatalogue::storage(id)->slot)] = 1.0f;
    preset.params[uint32_t(ParameterCatalogue::storage(ParameterId::ampModel)->slot)] = float(amp);
    return preset;
}

// The library page on a temporary library folder, with the editor's
// commands on a service that no unit is attached to (a test attaches one
// when it needs it).
struct LibraryPageTest : ::testing::Test
{
    // Gives three readable presets, one damaged file and an empty collection. By preset name they
    // sort as Big Lead, Broken, Clean Tone, Crunch, an order that differs from that of their paths
    // and that several tests spell out. A file added here changes those lists.
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory().wasOk());
        write("Clean.pre", presetOf("Clean Tone", 1, {ParameterId::chorusEnable}));
        write("Gigs/Lead.pre", presetOf("Big Lead", 2, {ParameterId::boostEnable}));
        write("Gigs/2027/Crunch.pre", presetOf("Crunch", 0));
        ASSERT_TRUE(folder.getChildFile("Replaced").createDirectory().wasOk());
        // Has the header of a preset file but hardly any contents, so the library lists it as
        // damaged, under its file name.
        folder.getChildFile("Broken.pre").replaceWithText("# File Type: Preset data, Index = 1\n\n0x1\n");
    }
    void TearDown() override
    {
        // The page goes while the folder and the commands it refers to still exist.
        page.reset();
        folder.deleteRecursively();
    }

    // The path is relative to the library folder, and missing sub-folders are made on the way.
    // Called after the page is shown, it changes the disk only: the page needs another rescan to
    // list the file.
    void write(const juce::String& path, const VelorixData::Preset& preset)
    {
        const auto file = folder.getChildFile(path);
        ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        ASSERT_EQ(SafeFileWriter::writeData(file, [&](IOutputStream& out) { return writePresetFile(preset, out, 3); }),
                  SafeFileWriter::Outcome::written);
    }

    // Call it once the files a test needs are written. The folder is set before the page is built,
    // and the page gets its bounds before it is shown. The reference returned is good until
    // TearDown or another call, since both destroy the page.
    LibraryComponent& showPage()
    {
        commands.library().setFolder(folder, juce::File());
        page = std::make_unique<LibraryComponent>(model, host, commands);
        page->setBounds(designPage);
        page->setVisible(true); // rescans, as when the page is shown
        return *page;
    }

    // The files the table shows, in its order.
    juce::StringArray shownFiles() const
    {
        juce::StringArray shown;
        for (int row = 0; row < page->getTable().rowCount(); ++row)
            shown.add(page->getTable().entryAt(row)->file);
        return shown;
    }

    // Types into the search box; the table follows once the box has told
    // the page, as it does after a key.
    void search(const juce::String& text)
    {
        page->getSearchBox().setText(text);
        pumpMessages(30);
    }
    // Sorts as a click on a column's header does.
    void sortBy(int column, bool ascending)
    {
        // JUCE's table header tells its listeners of a new sort column asynchronously, so the
        // messages must run before the rows are read.
        page->getTable().getHeader().setSortColumnId(column, ascending);
        pumpMessages(30);
    }

    // A failed ASSERT here ends this helper and not the test, so the test's later checks may fail
    // as well.
    void select(const juce::String& file) { ASSERT_TRUE(page->selectFile(file)) << file; }

    juce::File folder = juce::File::createTempFile("library-page");
    ServiceTestRig rig;
    ParameterModel model{rig.service};
    RecordingCommandHost host;
    ScriptedFileSteps files{nullptr};
    EditorCommands commands{model, files, host};
    // Declared last so that it is destroyed first: it holds references to the model, the host and
    // the commands.
    std::unique_ptr<LibraryComponent> page;
};
} // namespace

TEST_F(LibraryPageTest, TableListsTheFolderAndTheSearchNarrowsIt)
{
    auto& shown = showPage();
    // The order follows the names inside the presets and not the file names: Lead.pre comes first
    // because its preset is called "Big Lead".
    EXPECT_EQ(shownFiles().joinIntoString("|"), "Gigs/Lead.pre|Broken.pre|Clean.pre|Gigs/2027/Crunch.pre") << "by name";
    // Each level of folders is indented by two more spaces, so "2027" inside "Gigs" has four. The
    // empty "Replaced" folder is listed as well.
    const juce::StringArray texts{"Library", "  Gigs", "    2027", "  Replaced"};
    EXPECT_EQ(shown.getCollections().itemTexts().joinIntoString("|"), texts.joinIntoString("|"));

    search("chorus"); // a block that is on
    EXPECT_EQ(shownFiles().joinIntoString("|"), "Clean.pre");
    search("");
    EXPECT_EQ(shownFiles().size(), 4);

    // A collection shows its own presets and those of its sub-folders.
    shown.getCollections().choose({"Gigs", -1});
    EXPECT_EQ(shownFiles().joinIntoString("|"), "Gigs/Lead.pre|Gigs/2027/Crunch.pre");
    shown.getCollections().choose({"Replaced", -1});
    EXPECT_TRUE(shownFiles().isEmpty());
}

TEST_F(LibraryPageTest, AHeaderClickSortsByItsColumnAndTheRowsAreNamedForAccessibility)
{
    auto& shown = showPage();
    // Only the column is checked for this sort: the files were written one right after another, so
    // their times give no order a test can count on.
    sortBy(LibraryTable::modifiedColumn, true);
    EXPECT_EQ(commands.library().index().sorting().column, LibrarySort::Column::modified);
    // Descending, so the list is the exact reverse of the one by name.
    sortBy(LibraryTable::nameColumn, false);
    EXPECT_EQ(shownFiles().joinIntoString("|"), "Gigs/2027/Crunch.pre|Clean.pre|Broken.pre|Gigs/Lead.pre");

    // Looked up after sorting, because a row number holds only for the order in force.
    const int clean = shown.getTable().rowOf("Clean.pre");
    const auto* entry = shown.getTable().entryAt(clean);
    EXPECT_EQ(shown.getTable().getNameForRow(clean), entry->name + ", " + entry->ampModel + ", " + entry->cabinet);
    EXPECT_TRUE(shown.getTable().getNameForRow(clean).startsWith("Clean Tone, "));
}

TEST_F(LibraryPageTest, ADamagedFileIsListedGreyedWithItsReason)
{
    auto& shown = showPage();
    const int row = shown.getTable().rowOf("Broken.pre");
    const auto* entry = shown.getTable().entryAt(row);
    // Stops the test before the entry is used, should the file not be listed.
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isDamaged());
    EXPECT_TRUE(shown.getTable().rowDimmed(row));
    // A damaged row uses its cells for other things: the amp column says that it is damaged and
    // the cabinet column gives the reason.
    EXPECT_EQ(shown.getTable().cellText(row, LibraryTable::ampColumn), "Damaged");
    EXPECT_EQ(shown.getTable().cellText(row, LibraryTable::cabinetColumn), entry->damage);
    EXPECT_TRUE(shown.getTable().getNameForRow(row).contains(entry->damage));

    select("Broken.pre");
    EXPECT_TRUE(shown.getDetails().getText().contains(entry->damage));
    // A damaged file can be neither opened nor stored, but it can still be removed, so that the
    // player is able to get rid of it.
    EXPECT_FALSE(shown.getButton(LibraryPageLayout::open).isEnabled());
    EXPECT_FALSE(shown.getButton(LibraryPageLayout::storeToSlot).isEnabled());
    EXPECT_TRUE(shown.getButton(LibraryPageLayout::remove).isEnabled());
}

TEST_F(LibraryPageTest, TagsAndNoteTypedInTheDetailsAreKeptInTheFolder)
{
    auto& shown = showPage();
    select("Gigs/Lead.pre");
    EXPECT_EQ(shown.selectedFile(), folder.getChildFile("Gigs/Lead.pre"));
    // Untidy on purpose: the spaces are trimmed, the blank tag between two commas is dropped and
    // the second "live" is dropped too, which leaves "live" and "blues" in the order typed.
    shown.getTagsEditor().setText(" live,blues , ,live");
    // Setting the text does not press Return or move the focus, so the editors' callbacks are
    // called directly to commit what was typed.
    shown.getTagsEditor().onReturnKey();
    shown.getNoteEditor().setText("Solo boost for the second set");
    shown.getNoteEditor().onFocusLost();

    // The tags file lies beside the preset, in the "Gigs" folder, and not at the top of the
    // library.
    EXPECT_TRUE(folder.getChildFile("Gigs").getChildFile(LibraryTags::fileName).existsAsFile());
    // A second library on the same folder knows only what is on disk, so finding the tags and the
    // note there shows that they were written and not just remembered by the page.
    PresetLibrary fresh(folder, juce::File());
    fresh.rescan();
    ASSERT_NE(fresh.find("Gigs/Lead.pre"), nullptr);
    EXPECT_EQ(fresh.find("Gigs/Lead.pre")->tags, juce::StringArray({"live", "blues"}));
    EXPECT_EQ(fresh.find("Gigs/Lead.pre")->note, "Solo boost for the second set");
    // The table shows them, and the row stays selected.
    const int row = shown.getTable().rowOf("Gigs/Lead.pre");
    EXPECT_EQ(shown.getTable().getSelectedRow(), row);
    EXPECT_EQ(shown.getTable().cellText(row, LibraryTable::tagsColumn), "live, blues");
    // These words stand only in the note, so the hit shows that the search reads notes too.
    search("second set");
    EXPECT_EQ(shownFiles().joinIntoString("|"), "Gigs/Lead.pre");
}

TEST_F(LibraryPageTest, TheSelectionStaysWithItsFileWhenThePageIsShownAgain)
{
    auto& shown = showPage();
    select("Clean.pre");
    shown.setVisible(false);
    // Changed outside the editor meanwhile: one file added before it, one gone.
    write("Alpha.pre", presetOf("A First", 0));
    ASSERT_TRUE(folder.getChildFile("Gigs/Lead.pre").deleteFile());
    // Showing the page again is all it takes to pick up the changes on disk; the test makes no
    // rescan of its own. "A First" now leads the list and "Big Lead" is gone from it.
    shown.setVisible(true);

    EXPECT_EQ(shownFiles().joinIntoString("|"), "Alpha.pre|Broken.pre|Clean.pre|Gigs/2027/Crunch.pre");
    EXPECT_EQ(shown.getTable().getSelectedRow(), shown.getTable().rowOf("Clean.pre"));
    EXPECT_EQ(shown.selectedFile(), folder.getChildFile("Clean.pre"));
    // The commands have their own record of the selected file, so it is checked apart from the
    // page's.
    EXPECT_EQ(commands.library().selectedFile(), folder.getChildFile("Clean.pre")) << "what the commands are told";
}

TEST_F(LibraryPageTest, ADropOnASlotStoresOnlyAFileOfTheLibrary)
{
    auto& shown = showPage();
    VelorixTest::LogCapture log;
    const auto lead = folder.getChildFile("Gigs/Lead.pre");
    // No unit is attached, so nothing can be stored; the log line shows that the drop was accepted
    // and for which slot.
    shown.dropOnSlot(lead.getFullPathName(), 9);
    EXPECT_TRUE(log.contains("storing " + lead.getFullPathName().toStdString() + " into slot 9"));

    // A real file next to the library folder, so it is turned down for where it lies and not for
    // being absent. TearDown deletes only the folder, so this file has to be deleted here.
    const auto outside = folder.getSiblingFile("elsewhere.pre");
    outside.replaceWithText("x");
    shown.dropOnSlot(outside.getFullPathName(), 3);
    // A relative path that climbs out of the folder must be turned down too. Both refused drops
    // name slot 3, so one look at the log covers them.
    shown.dropOnSlot("../Clean.pre", 3);
    EXPECT_FALSE(log.contains("into slot 3"));
    outside.deleteFile();

    // A row drags as its file's full path; a damaged one does not drag.
    auto& table = shown.getTable();
    // This text is what dropOnSlot takes as its first argument, so the two must keep to the same
    // form, the full path. An empty description means that the row cannot be dragged.
    EXPECT_EQ(table.dragDescription(table.rowOf("Clean.pre")), folder.getChildFile("Clean.pre").getFullPathName());
    EXPECT_EQ(table.dragDescription(table.rowOf("Broken.pre")), "");
}

TEST_F(LibraryPageTest, ABackupOpensAsAReadOnlyCollection)
{
    auto& shown = showPage();
    VelorixData::Archive archive;
    archive.presets.push_back({4, presetOf("Old Friend", 1, {ParameterId::chorusEnable})});
    archive.presets.push_back({9, presetOf("Gone Lead", 2)});
    const auto vbu = folder.getSiblingFile("library-page-gig.vbu");
    ASSERT_TRUE(writeArchiveFile(archive, vbu).ok);

    ASSERT_TRUE(shown.showArchive(vbu));
    // Deleted as soon as it is shown, so the rows, the search and the selection below must work
    // from what was read and not go back to the file.
    vbu.deleteFile();
    EXPECT_TRUE(shown.getCollections().itemTexts().contains("  library-page-gig.vbu (read-only)"));
    // Just the archive's two presets and not the folder's four files: showing an archive also
    // chooses its collection.
    EXPECT_EQ(shownFiles().size(), 2);
    search("chorus");
    ASSERT_EQ(shownFiles().size(), 1);
    shown.getTable().selectRow(0);
    EXPECT_TRUE(shown.getTable().entryAt(0)->name.endsWith("Old Friend"));
    // A preset in an archive has no file of its own, so the page reports an empty File. Storing it
    // into a slot stays possible, while open, rename and remove, which need a file, are disabled.
    EXPECT_EQ(shown.selectedFile(), juce::File()) << "no file to open or edit";
    EXPECT_TRUE(shown.getButton(LibraryPageLayout::storeToSlot).isEnabled());
    for (int button : {LibraryPageLayout::open, LibraryPageLayout::rename, LibraryPageLayout::remove})
        EXPECT_FALSE(shown.getButton(button).isEnabled()) << button;
    EXPECT_TRUE(shown.getTagsEditor().isReadOnly());

    // A file that is not an archive gives false and exactly one error shown to the player.
    EXPECT_FALSE(shown.showArchive(folder.getChildFile("Broken.pre")));
    EXPECT_EQ(host.getErrors().size(), 1);
}

TEST_F(LibraryPageTest, SlotsSayNoUnitUntilOneIsAttachedThenNameTheUnitsPresetsAndAmps)
{
    auto& shown = showPage();
    EXPECT_TRUE(shown.getSlotsNotice().isVisible());
    EXPECT_EQ(shown.getSlots().getRows().size(), 0u);

    ASSERT_TRUE(rig.attachAndRefresh());
    rig.waitIdle();
    // Attaching only queues changes for the interface; this pass hands them to the page, so the
    // notice and the rows must be checked after it.
    model.flushUpdates();
    EXPECT_FALSE(shown.getSlotsNotice().isVisible());
    // An ASSERT, because row 9 is read next and would be out of range in an empty list.
    ASSERT_EQ(shown.getSlots().getRows().size(), size_t(presetCount));
    VelorixEditorService::SlotEntry entry;
    ASSERT_TRUE(rig.service.getPresetEntry(9, entry).ok);
    EXPECT_EQ(shown.getSlots().getRows()[9].name, juce::String(entry.name));

    const auto amps = rig.service.getAmpList();
    ASSERT_FALSE(amps.empty());
    // The amp's id comes from the attached unit's own list, so the table can show its name only by
    // asking the service. The page is already visible, hence the rescan below.
    write("Unit Amp.pre", presetOf("Unit Amp", amps.back().ampId));
    shown.rescan();
    const int row = shown.getTable().rowOf("Unit Amp.pre");
    EXPECT_EQ(shown.getTable().cellText(row, LibraryTable::ampColumn), juce::String(amps.back().name));
}

TEST_F(LibraryPageTest, EveryPartIsOnThePageAndNoneOverlaps)
{
    auto& shown = showPage();
    std::vector<Part> parts{partOf(shown.getCollections(), "collections"),
                            partOf(shown.getSearchBox(), "search"),
                            partOf(shown.getTable(), "table"),
                            partOf(shown.getDetails(), "details"),
                            partOf(shown.getTagsEditor(), "tags"),
                            partOf(shown.getNoteEditor(), "note"),
                            partOf(shown.getSlots(), "slots")};
    // Kept apart from the other parts because the buttons have more to satisfy: one level row, one
    // size and one pitch.
    std::vector<Part> buttons;
    for (int button = 0; button < LibraryPageLayout::buttonCount; ++button)
        buttons.push_back(partOf(shown.getButton(button), numbered("button", button)));
    // Below the tab row.
    const auto pageArea = designPage.withTrimmedTop(74);
    expectInside(pageArea, parts);
    expectInside(pageArea, buttons);
    expectApart(parts);
    // The buttons are tested against the other parts here; that they do not overlap each other
    // follows from expectRow.
    expectApart(parts, buttons);
    expectRow(buttons);
    expectEvenlySpaced(buttons);
    expectAbove(partOf(shown.getSearchBox(), "search"), partOf(shown.getTable(), "table"));
    expectLeftOf(partOf(shown.getCollections(), "collections"), partOf(shown.getTable(), "table"));
    expectLeftOf(partOf(shown.getTable(), "table"), partOf(shown.getSlots(), "slots"));
}

TEST_F(LibraryPageTest, TabGoesFromTheSearchBoxToTheCollectionsTheTableAndTheDetails)
{
    auto& shown = showPage();
    // JUCE's traverser passes over disabled components, so a readable file is selected to have
    // OPEN enabled and among the stops.
    select("Clean.pre");
    juce::StringArray stops;
    for (auto* component : shown.createKeyboardFocusTraverser()->getAllComponents(&shown))
        stops.add(component->getTitle());
    const juce::StringArray expected{"Search", "Collections", "Library presets", "Unit slots", "Tags", "Note", "OPEN"};
    // Cut off before the store button, so the order is checked as far as OPEN and the buttons
    // after it are free to change.
    EXPECT_EQ(stops.joinIntoString("|").upToFirstOccurrenceOf("|STORE", false, false), expected.joinIntoString("|"));
}

TEST_F(LibraryPageTest, DeleteRemovesTheFileOnlyOnceThePlayerAgrees)
{
    auto& shown = showPage();
    select("Clean.pre");
    // triggerClick posts the click as a message, so nothing has happened until the messages are
    // pumped. The host's answer is still no at this point.
    shown.getButton(LibraryPageLayout::remove).triggerClick();
    pumpMessages(30);
    EXPECT_EQ(host.getQuestions().size(), 1);
    EXPECT_TRUE(folder.getChildFile("Clean.pre").existsAsFile()) << "the player said no";

    host.answer = true;
    shown.getButton(LibraryPageLayout::remove).triggerClick();
    pumpMessages(30);
    EXPECT_FALSE(folder.getChildFile("Clean.pre").existsAsFile());
    // rowOf gives -1 for a file that is not listed. The selection must be empty as well, or the
    // commands would go on working with a deleted file.
    EXPECT_EQ(shown.getTable().rowOf("Clean.pre"), -1);
    EXPECT_EQ(shown.selectedFile(), juce::File());
}
