// The data-set list, its form and the list check, on a real list file in a
// temporary program folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "dictionary/SystemFiles.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "shell/CheckDataSetList.h"
#include "shell/DataSetFile.h"
#include "shell/DataSetLock.h"
#include "shell/SharedServices.h"

namespace shell::testing {
namespace {

using classlib::Window;

// Runs the data-set list, its form and the list check against a real JwS90.tps in a temporary
// program folder. A test fills the file with addSets, opens the window with open, acts through the
// host, and then reads the file again with setNumber to see what was stored. The helpers close the
// list file when they are done, so that the window works on it through its own opening. Answers to
// questions are queued before the press that asks them.
struct DataSetList : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        // Comes first, so that the program folder set on the next line is not reset again.
        resetGlobals();
        GLO().PROGRAMDIR = rt::fromUtf8(folder.string());
        SETCONTROLFILES();
    }

    // Adds sets 1..count; those in `removed` carry the removal mark.
    void addSets(int count, std::vector<int> removed = {}) {
        // Sets get folders named H1, H2 and so on, which are only recorded here and not created.
        // An assertion that fails in this helper ends the helper, not the test that called it.
        DataSetFile& list = DataSetFile::current();
        ASSERT_EQ(list.open(), 0);
        for (int number = 1; number <= count; ++number) {
            // Without this, the removal mark of one set would still be in the record when the next
            // is added.
            list.file().clearRecord();
            list.record().DATASETNUMBER = static_cast<std::uint16_t>(number);
            const std::string digits = std::to_string(number);
            list.record().DATASETNAME = std::string("Herd ").append(digits);
            list.record().DATASETDIRECTORY =
                rt::fromUtf8((folder / std::string("H").append(digits)).string());
            for (int gone : removed)
                if (gone == number) dict::markDataSetDeleted(list.record());
            ASSERT_EQ(list.file().add(), 0);
        }
        list.close();
    }

    // Returns a copy taken before the file is closed. It checks with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    dict::JWS90Record setNumber(int number) {
        DataSetFile& list = DataSetFile::current();
        EXPECT_EQ(list.open(), 0);
        EXPECT_TRUE(list.fetch(static_cast<std::uint16_t>(number)));
        const dict::JWS90Record record = list.record();
        list.close();
        return record;
    }

    // Starts the list procedure and returns its window; calling it twice gives two lists at once.
    Window& open() {
        host.start([] { DataSets(); });
        return host.window("Data Sets");
    }
    // The first column holds the set number, so this gives the rows on show in list order.
    std::vector<std::string> numbers(Window& w) {
        std::vector<std::string> shown;
        for (const auto& row : host.rows(w, "?Browse:1")) shown.push_back(row[0]);
        return shown;
    }
    // Gives the number in the highlighted row, not the row's position; the two differ once a set
    // has been removed.
    std::string highlighted(Window& w) { return host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0]; }
};

TEST_F(DataSetList, TheHighlightStartsOnTheLastUsedSetByItsNumber) {
    struct Case {
        std::vector<int> removed;
        std::string lastUsed;
        std::string highlighted;
    };
    const Case cases[] = {
        {{}, "3", "3"},
        {{2}, "3", "3"},  // a removed set before it does not shift the highlight
        {{}, "9", "1"},   // a set that is not there: the first row
        {{3}, "3", "1"},  // a removed set is not offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastUsed + " with " + std::to_string(c.removed.size()) + " removed");
        // Each case numbers its sets from 1 again, so the file of the previous case has to go
        // first.
        std::filesystem::remove(folder / "JwS90.tps");
        addSets(5, c.removed);
        rt::putIni("USER", "LastUsed", c.lastUsed, (folder / "Tworx.Ini").string());
        Window& w = open();
        EXPECT_EQ(numbers(w).size(), 5u - c.removed.size());
        EXPECT_EQ(highlighted(w), c.highlighted);
        host.press(w, "?Select");
        // Choosing a set stores its number, so a last-used 9 that does not exist is replaced by 1.
        EXPECT_EQ(programIni("USER", "LastUsed"), c.highlighted);
        // Lets the list procedure finish before the next case removes its file.
        host.settle();
    }
}

TEST_F(DataSetList, ClosingWithoutAChoiceActivatesTheHighlightedOrAFirstSet) {
    struct Case {
        int sets;
        std::vector<int> removed;
        std::string activatedNumber;
        std::string folderName;
    };
    // The folder name shows where the set came from: H1 was added by the test, while DATA001 and
    // DATA003 belong to sets the program made itself.
    const Case cases[] = {
        {2, {}, "1", "H1"},
        {0, {}, "1", "DATA001"},
        {2, {1, 2}, "3", "DATA003"},  // set 1 is taken by a removed set: the next number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderName);
        std::filesystem::remove(folder / "JwS90.tps");
        // The previous case left its activated set's folder as the current one.
        rt::setCurrentFolder(folder);
        messages.clear();
        addSets(c.sets, c.removed);
        Window& w = open();
        host.close(w);
        host.settle();
        // The message comes even when there was no row to highlight and a set had to be made.
        EXPECT_TRUE(shown("You did not select a Data Set ...|Now automatically selecting the highlighted set"));
        EXPECT_EQ(programIni("USER", "LastUsed"), c.activatedNumber);
        EXPECT_EQ(rt::currentFolder(), folder / c.folderName);
        EXPECT_EQ(GLO().DATADIR.clipped(), rt::fromUtf8((folder / c.folderName).string()));
    }
}

TEST_F(DataSetList, DeleteAsksThenMarksTheSetRemoved) {
    addSets(2);
    Window& w = open();
    EXPECT_FALSE(host.visible(w, "?Delete:2"));  // the list's own delete, never usable, is not shown
    // "No" must leave both rows in place; the same press with "Yes" then removes the highlighted
    // first one.
    messages.answer("No");
    host.press(w, "?Delete");
    EXPECT_EQ(numbers(w), (std::vector<std::string>{"1", "2"}));
    messages.answer("Yes");
    host.press(w, "?Delete");
    EXPECT_EQ(numbers(w), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(shown("Are you SURE you wish to DELETE this record?"));
    host.press(w, "?Select");
    // Removal only marks the record: set 1 can still be fetched by number, and it keeps its
    // folder.
    EXPECT_TRUE(dict::isDeletedDataSet(setNumber(1)));
    EXPECT_EQ(setNumber(1).DATASETDIRECTORY.clipped(), rt::fromUtf8((folder / "H1").string()));
}

TEST_F(DataSetList, AFolderThatCannotBeMadeLeavesTheListOpenAndTheFolderAsItWas) {
    // An ordinary file in the middle of a path makes it impossible to create a folder below it,
    // whatever rights the user has.
    std::ofstream(folder / "plain-file") << "x";
    addSets(1);
    {
        DataSetFile& list = DataSetFile::current();
        ASSERT_EQ(list.open(), 0);
        // The record must be fetched before it is changed, because put writes back the one that
        // was read.
        ASSERT_TRUE(list.fetch(1));
        list.record().DATASETDIRECTORY = rt::fromUtf8((folder / "plain-file" / "set").string());
        ASSERT_EQ(list.file().put(), 0);
        list.close();
    }
    const auto before = rt::currentFolder();
    Window& w = open();
    host.press(w, "?Select");
    EXPECT_TRUE(host.isOpen("Data Sets"));
    EXPECT_EQ(messages.shown().back().box.caption, "Error Creating Directory");
    EXPECT_EQ(rt::currentFolder(), before);
    // A failed choice must not be remembered, so the setting is still absent.
    EXPECT_EQ(programIni("USER", "LastUsed"), "<none>");
}

TEST_F(DataSetList, TheFormProposesAFolderAndRecallsTheLastSavedValues) {
    // The proposed number follows the highest one in the file, 5, and does not fill the gaps at 2
    // and 4; hence DATA006.
    addSets(5, {2, 4});
    Window& w = open();
    host.press(w, "?Insert");
    Window& form = host.window("Edit Data Sets");
    EXPECT_EQ(host.screen(form, "?S90:DATASETDIRECTORY"), rt::fromUtf8((folder / "DATA006").string()));
    host.type(form, "?S90:DATASETNAME", "A name much longer than the field keeps");
    host.type(form, "?S90:TELEPHONE", "012 345 6789");
    host.press(form, "?OK");
    // The field keeps 25 characters, so the name is cut after the first letter of "the".
    EXPECT_EQ(setNumber(6).DATASETNAME.clipped(), "A name much longer than t");

    host.press(w, "?Insert");
    Window& second = host.window("Edit Data Sets");
    // The recall key works on the field that has the focus, so this must come before the key.
    host.focus(second, "?S90:TELEPHONE");
    host.key(second, classlib::Key::FieldRecall);
    EXPECT_EQ(host.screen(second, "?S90:TELEPHONE"), "012 345 6789");
    host.press(second, "?Cancel");
    // Sets 1, 3 and 5 plus the new 6; the cancelled second insert adds nothing.
    EXPECT_EQ(numbers(w).size(), 4u);
}

TEST_F(DataSetList, TheFormRefusesTheRemovalMarkAndFoldersThatStepOut) {
    struct Case {
        std::string field;
        std::string value;
        std::string message;
    };
    const Case cases[] = {
        {"?S90:POSTCODE", "DELE", "marks removed data sets"},
        {"?S90:DATASETDIRECTORY", "../elsewhere", "step out of a folder"},
        {"?S90:DATASETDIRECTORY", "", "No data set directory"},
    };
    Window& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        host.press(w, "?Insert");
        Window& form = host.window("Edit Data Sets");
        // A blank name is refused too, so one is filled in to let the field under test cause the
        // refusal.
        host.type(form, "?S90:DATASETNAME", "Refused");
        // The empty value in the last case wipes out the folder that the form had proposed.
        host.type(form, c.field, c.value);
        host.press(form, "?OK");
        EXPECT_TRUE(host.isOpen("Edit Data Sets"));
        EXPECT_TRUE(shown(c.message));
        host.press(form, "?Cancel");
    }
    // Every form was cancelled, so no reserved record may remain in the list.
    EXPECT_TRUE(numbers(w).empty());
}

TEST_F(DataSetList, EditingASetWritesItsChangesEveryTime) {
    addSets(2);
    Window& w = open();
    // Two different numbers, so the second pass cannot succeed on the value left by the first.
    const std::vector<std::string> telephones = {"011 222 3333", "044 555 6666"};
    for (const std::string& telephone : telephones) {
        SCOPED_TRACE(telephone);
        host.pick(w, "?Browse:1", 2);
        host.press(w, "?Change");
        Window& form = host.window("Edit Data Sets");
        EXPECT_EQ(form.focus(), form.find("?S90:DATASETNAME"));  // typing goes into the first field
        EXPECT_EQ(host.screen(form, "?S90:DATASETNAME"), "Herd 2");
        host.type(form, "?S90:TELEPHONE", telephone);
        host.press(form, "?OK");
        EXPECT_FALSE(host.isOpen("Edit Data Sets"));
        EXPECT_FALSE(shown("Record Update Error"));
        // Read from the file, not from the screen; the next line makes sure the neighbouring set
        // was not written instead.
        EXPECT_EQ(setNumber(2).TELEPHONE.clipped(), telephone);
        EXPECT_EQ(setNumber(1).TELEPHONE.clipped(), "");
    }
}

TEST_F(DataSetList, InsertReservesTheNumberRefusesABlankNameAndShowsTheWholePage) {
    addSets(3);
    Window& w = open();
    host.press(w, "?Insert");
    Window& form = host.window("Edit Data Sets");
    EXPECT_EQ(form.focus(), form.find("?S90:DATASETNAME"));
    // The number is taken while the form is open; the name waits for the user.
    EXPECT_EQ(host.screen(form, "?S90:DATASETNAME"), "");
    EXPECT_EQ(host.screen(form, "?S90:DATASETDIRECTORY"), rt::fromUtf8((folder / "DATA004").string()));
    {
        DataSetFile& list = DataSetFile::current();
        ASSERT_EQ(list.open(), 0);
        // The reserved record is already in the file, so another insert would be offered 5.
        EXPECT_TRUE(list.fetch(4));
        EXPECT_EQ(list.nextNumber(), 5);
        list.close();
    }
    host.press(form, "?OK");
    EXPECT_TRUE(host.isOpen("Edit Data Sets"));
    EXPECT_TRUE(shown("Please enter a name for the data set."));
    host.type(form, "?S90:DATASETNAME", "Hoogland");
    host.press(form, "?OK");
    EXPECT_FALSE(host.isOpen("Edit Data Sets"));
    EXPECT_EQ(setNumber(4).DATASETNAME.clipped(), "Hoogland");
    // The list shows the page around the new set, not the new set alone.
    EXPECT_EQ(numbers(w), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(highlighted(w), "4");

    // Cancel gives the reserved number back.
    host.press(w, "?Insert");
    host.press(host.window("Edit Data Sets"), "?Cancel");
    DataSetFile& list = DataSetFile::current();
    ASSERT_EQ(list.open(), 0);
    // The record reserved for 5 is deleted on Cancel, which leaves the four sets that were there
    // before.
    EXPECT_FALSE(list.fetch(5));
    EXPECT_EQ(list.records(), 4);
    list.close();
}

TEST_F(DataSetList, TwoListsInsertingAtOnceEachGetANumberAndNoneLeftIsSaid) {
    // Each list runs on a thread of its own with its own connection to the
    // list file, as two copies of the program do.
    Window& first = open();
    Window& second = open();
    // Both windows have the same title, so this makes sure that two different lists are being
    // driven.
    ASSERT_NE(&first, &second);
    host.press(first, "?Insert");
    Window& firstForm = host.window("Edit Data Sets");
    host.press(second, "?Insert");
    Window* secondForm = nullptr;
    // The title cannot tell the two forms apart, so the second one is found as the form at another
    // address.
    for (Window* candidate : Window::openWindows())
        if (candidate != &firstForm && candidate->title() == "Edit Data Sets") secondForm = candidate;
    ASSERT_NE(secondForm, nullptr);
    // Saved in the opposite order to the inserts, so the numbers must come from opening the form
    // and not from saving it.
    host.type(*secondForm, "?S90:DATASETNAME", "Second");
    host.press(*secondForm, "?OK");
    host.type(firstForm, "?S90:DATASETNAME", "First");
    host.press(firstForm, "?OK");
    EXPECT_FALSE(shown("Duplicate Key"));
    EXPECT_EQ(setNumber(1).DATASETNAME.clipped(), "First");
    EXPECT_EQ(setNumber(2).DATASETNAME.clipped(), "Second");
    host.close(second);
    host.close(first);
    host.settle();

    // Every number in use: three attempts, then the numbering message.
    {
        DataSetFile& list = DataSetFile::current();
        ASSERT_EQ(list.open(), 0);
        list.file().clearRecord();
        // 65535 is the largest number a 16-bit field can hold, so the next number does not exist.
        list.record().DATASETNUMBER = 0xFFFF;
        list.record().DATASETNAME = "Last";
        list.record().DATASETDIRECTORY = "LAST";
        ASSERT_EQ(list.file().add(), 0);
        list.close();
    }
    Window& w = open();
    // "Yes" tries again and "No" gives up, which makes two questions.
    messages.answer("Yes");
    messages.answer("No");
    host.press(w, "?Insert");
    EXPECT_FALSE(host.isOpen("Edit Data Sets"));
    std::size_t asked = 0;
    for (const auto& box : messages.shown())
        if (box.box.caption == "Auto Increment Error") ++asked;
    EXPECT_EQ(asked, 2u);  // asked again after Yes
    // Sets 1, 2 and 65535; the failed insert leaves no record behind.
    EXPECT_EQ(numbers(w).size(), 3u);
}

TEST_F(DataSetList, TheSetInUseHereOrInAnotherCopyIsNeverDeleted) {
    addSets(3);
    Window& w = open();
    host.pick(w, "?Browse:1", 2);
    host.press(w, "?Select");
    ASSERT_EQ(ActiveDataSetNumber(), 2);
    host.settle();

    // Another copy of the program works in set 3: a process of its own holds its folder.
    const auto setThree = folder / "H3";
    // addSets only records the path, so the folder is created here before the other process takes
    // hold of it.
    std::filesystem::create_directories(setThree);
    // One pipe for each direction: the child reports through ready that it holds the folder, and
    // waits on release until it may let go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The child leaves with _exit, so that it does not carry on with the copied test run or
        // its clean-up.
        if (!holdDataSetFolder(rt::fromUtf8(setThree.string()))) _exit(1);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(1);
        _exit(0);
    }
    char byte = 0;
    // Waits until the other process really holds the folder; otherwise the delete below could come
    // too early.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    Window& list = open();
    // Nothing has been removed, so row and set number are the same here.
    const std::vector<std::pair<int, std::string>> refusals = {{2, "the data set you are working in"},
                                                               {3, "open in another copy of the program"}};
    for (const auto& [row, refusal] : refusals) {
        SCOPED_TRACE(refusal);
        messages.clear();
        host.pick(list, "?Browse:1", row);
        host.press(list, "?Delete");
        // The refusal has to come instead of the question, not after a "Yes".
        EXPECT_FALSE(shown("Are you SURE"));
        EXPECT_TRUE(shown(refusal));
    }
    EXPECT_EQ(numbers(list), (std::vector<std::string>{"1", "2", "3"}));

    // Once the other copy has let go, the set can go.
    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = 0;
    // Waiting for the process to end makes sure its hold on the folder is gone before the delete
    // is tried again.
    waitpid(other, &status, 0);
    EXPECT_EQ(status, 0);
    messages.answer("Yes");
    host.pick(list, "?Browse:1", 3);
    host.press(list, "?Delete");
    EXPECT_EQ(numbers(list), (std::vector<std::string>{"1", "2"}));
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(DataSetList, ClosingWithNoSetThatCanBeActivatedLeavesNoneChosen) {
    addSets(1);
    std::filesystem::create_directories(folder / "H1");
    rt::putIni("SPECS", "Version", "9.9a", (folder / "H1" / "Tworx.Ini").string());  // newer data
    // A caption left from earlier, to show that it is cleared when no set could be activated.
    DataSetCaption() = "Last session's set";
    Window& w = open();
    host.close(w);
    host.settle();
    EXPECT_TRUE(shown("written by a newer release"));
    // Number 0 stands for no active set.
    EXPECT_EQ(ActiveDataSetNumber(), 0);
    EXPECT_TRUE(GLO().DATADIR.blank());
    EXPECT_TRUE(DataSetCaption().blank());
}

// Uses the whole fixture unchanged; the derived type only gives these tests a suite name of their
// own.
struct ListCheck : DataSetList {};

TEST_F(ListCheck, AListThatOpensOrIsMissingIsLeftAlone) {
    CheckDataSetList();
    // With no list file the check must not create one.
    EXPECT_FALSE(std::filesystem::exists(folder / "JwS90.tps"));
    addSets(2);
    CheckDataSetList();
    EXPECT_EQ(setNumber(2).DATASETNAME.clipped(), "Herd 2");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ListCheck, AnUnreadableListIsSetAsideAndNeverOverwritten) {
    std::ofstream(folder / "JwS90.tps") << "this is no data file";
    CheckDataSetList();
    // The old file cannot be read either: it stays, set aside, beside a new empty list.
    EXPECT_TRUE(shown("Error on Opening JwS90a|"));
    EXPECT_TRUE(std::filesystem::exists(folder / "JwS90a.tps"));
    DataSetFile& list = DataSetFile::current();
    ASSERT_EQ(list.open(), 0);
    // Opening succeeds because a fresh list took the place of the damaged one, and it has no
    // records.
    EXPECT_EQ(list.records(), 0);
    list.close();

    // A second damaged list while the first one is still set aside: nothing is replaced.
    std::filesystem::remove(folder / "JwS90.tps");
    std::ofstream(folder / "JwS90.tps") << "damaged again";
    messages.clear();
    CheckDataSetList();
    EXPECT_TRUE(shown("could not be set aside"));
    // Reads the file that was set aside first: its text must not have been replaced by "damaged
    // again".
    std::ifstream kept(folder / "JwS90a.tps");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "this is no data file");
}

}  // namespace
}  // namespace shell::testing
