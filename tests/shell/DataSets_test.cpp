// The data-set list, its form and the list check, on a real list file in a
// temporary program folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "dictionary/SystemFiles.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "shell/CheckDataSetList.h"
#include "shell/DataSetFile.h"
#include "shell/SharedServices.h"

namespace shell::testing {
namespace {

using classlib::Window;

struct DataSetList : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        resetGlobals();
        GLO().PROGRAMDIR = rt::fromUtf8(folder.string());
        SETCONTROLFILES();
    }

    // Adds sets 1..count; those in `removed` carry the removal mark.
    void addSets(int count, std::vector<int> removed = {}) {
        DataSetFile& list = DataSetFile::current();
        ASSERT_EQ(list.open(), 0);
        for (int number = 1; number <= count; ++number) {
            list.file().clearRecord();
            list.record().DATASETNUMBER = static_cast<std::uint16_t>(number);
            list.record().DATASETNAME = "Herd " + std::to_string(number);
            list.record().DATASETDIRECTORY = rt::fromUtf8((folder / ("H" + std::to_string(number))).string());
            for (int gone : removed)
                if (gone == number) dict::markDataSetDeleted(list.record());
            ASSERT_EQ(list.file().add(), 0);
        }
        list.close();
    }

    dict::JWS90Record setNumber(int number) {
        DataSetFile& list = DataSetFile::current();
        EXPECT_EQ(list.open(), 0);
        EXPECT_TRUE(list.fetch(static_cast<std::uint16_t>(number)));
        const dict::JWS90Record record = list.record();
        list.close();
        return record;
    }

    Window& open() {
        host.start([] { DataSets(); });
        return host.window("Data Sets");
    }
    std::vector<std::string> numbers(Window& w) {
        std::vector<std::string> shown;
        for (const auto& row : host.rows(w, "?Browse:1")) shown.push_back(row[0]);
        return shown;
    }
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
        std::filesystem::remove(folder / "JwS90.tps");
        addSets(5, c.removed);
        rt::putIni("USER", "LastUsed", c.lastUsed, (folder / "Tworx.Ini").string());
        Window& w = open();
        EXPECT_EQ(numbers(w).size(), 5u - c.removed.size());
        EXPECT_EQ(highlighted(w), c.highlighted);
        host.press(w, "?Select");
        EXPECT_EQ(programIni("USER", "LastUsed"), c.highlighted);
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
    const Case cases[] = {
        {2, {}, "1", "H1"},
        {0, {}, "1", "DATA001"},
        {2, {1, 2}, "3", "DATA003"},  // set 1 is taken by a removed set: the next number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderName);
        std::filesystem::remove(folder / "JwS90.tps");
        rt::setCurrentFolder(folder);
        messages.clear();
        addSets(c.sets, c.removed);
        Window& w = open();
        host.close(w);
        host.settle();
        EXPECT_TRUE(shown("You did not select a Data Set ...|Now automatically selecting the highlighted set"));
        EXPECT_EQ(programIni("USER", "LastUsed"), c.activatedNumber);
        EXPECT_EQ(rt::currentFolder(), folder / c.folderName);
        EXPECT_EQ(GLO().DATADIR.clipped(), rt::fromUtf8((folder / c.folderName).string()));
    }
}

TEST_F(DataSetList, DeleteAsksThenMarksTheSetRemoved) {
    addSets(2);
    Window& w = open();
    messages.answer("No");
    host.press(w, "?Delete");
    EXPECT_EQ(numbers(w), (std::vector<std::string>{"1", "2"}));
    messages.answer("Yes");
    host.press(w, "?Delete");
    EXPECT_EQ(numbers(w), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(shown("Are you SURE you wish to DELETE this record?"));
    host.press(w, "?Select");
    EXPECT_TRUE(dict::isDeletedDataSet(setNumber(1)));
    EXPECT_EQ(setNumber(1).DATASETDIRECTORY.clipped(), rt::fromUtf8((folder / "H1").string()));
}

TEST_F(DataSetList, AFolderThatCannotBeMadeLeavesTheListOpenAndTheFolderAsItWas) {
    std::ofstream(folder / "plain-file") << "x";
    addSets(1);
    {
        DataSetFile& list = DataSetFile::current();
        ASSERT_EQ(list.open(), 0);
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
    EXPECT_EQ(programIni("USER", "LastUsed"), "<none>");
}

TEST_F(DataSetList, TheFormProposesAFolderAndRecallsTheLastSavedValues) {
    addSets(5, {2, 4});
    Window& w = open();
    host.press(w, "?Insert");
    Window& form = host.window("Edit Data Sets");
    EXPECT_EQ(host.screen(form, "?S90:DATASETDIRECTORY"), rt::fromUtf8((folder / "DATA006").string()));
    host.type(form, "?S90:DATASETNAME", "A name much longer than the field keeps");
    host.type(form, "?S90:TELEPHONE", "012 345 6789");
    host.press(form, "?OK");
    EXPECT_EQ(setNumber(6).DATASETNAME.clipped(), "A name much longer than t");

    host.press(w, "?Insert");
    Window& second = host.window("Edit Data Sets");
    host.focus(second, "?S90:TELEPHONE");
    host.key(second, classlib::Key::FieldRecall);
    EXPECT_EQ(host.screen(second, "?S90:TELEPHONE"), "012 345 6789");
    host.press(second, "?Cancel");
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
        host.type(form, "?S90:DATASETNAME", "Refused");
        host.type(form, c.field, c.value);
        host.press(form, "?OK");
        EXPECT_TRUE(host.isOpen("Edit Data Sets"));
        EXPECT_TRUE(shown(c.message));
        host.press(form, "?Cancel");
    }
    EXPECT_TRUE(numbers(w).empty());
}

struct ListCheck : DataSetList {};

TEST_F(ListCheck, AListThatOpensOrIsMissingIsLeftAlone) {
    CheckDataSetList();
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
    EXPECT_EQ(list.records(), 0);
    list.close();

    // A second damaged list while the first one is still set aside: nothing is replaced.
    std::filesystem::remove(folder / "JwS90.tps");
    std::ofstream(folder / "JwS90.tps") << "damaged again";
    messages.clear();
    CheckDataSetList();
    EXPECT_TRUE(shown("could not be set aside"));
    std::ifstream kept(folder / "JwS90a.tps");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "this is no data file");
}

}  // namespace
}  // namespace shell::testing
