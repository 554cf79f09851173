// The handheld recorder's tables in the browse window, over a private data
// source: listed in their key's order, and a value changed in place, in the
// record form, by a replace or by a mass update written to the source as a
// value, whatever it holds; a run the source refuses changes nothing.
#include <algorithm>
#include <memory>

#include "dictionary/Records.h"
#include "platform/classlib/WindowEvents.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/support/TarvelloSource.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

// The tests drive the real browse windows through a headless host and then compare two views of
// the same data: the rows the list shows and the rows the source holds. SetUp fills a private
// source, registers the dictionary, loads the settings and has prepareBrowseObjects build one
// browser per table, from which ailments picks the one used. A test starts BROWSE inside
// windows.start, then picks, types and presses by control name. Answers to questions are queued on
// the message host before the press that asks them.
class HandheldTablesTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        source = std::make_unique<testsupport::TarvelloSource>(folder_);
        // Inserted out of key order, so a list in key order (A1, B2, C3) can be told from one in
        // the order of insertion. C3 has a null treatment, to follow what each way of writing does
        // with it.
        source->exec(
            "INSERT INTO PZ_Ailment VALUES ('B2', 'Bloat', 'Drench'), ('A1', 'Ail', 'Rest'), "
            "('C3', 'Cough', NULL);");
        // The queue has to be attached before RegisterDictionary runs, which works through the
        // dictionary alone.
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        settings.INIT("browse", folder_.string());
        // The values are all text, numbers included. AskProcedure decides what the edit button
        // opens: "1" brings up the record form, and a test that wants editing in place sets "0"
        // before it starts BROWSE.
        for (const auto& [name, value] : {std::pair{"CSVSeparator", ""},
                                          {"DisableColumns", ""},
                                          {"FilterMethod", "1"},
                                          {"AskProcedure", "1"},
                                          {"ArrowAction", "24"},
                                          {"DeleteAction", "1"},
                                          {"EnterAction", "0"},
                                          {"FocusLossAction", "0"},
                                          {"TabAction", "0"},
                                          {"EIPInsert", "0"}})
            settings.ADD(name, value);
        browsers = prepareBrowseObjects(dictionary, list, &settings);
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp, so the source is released while the base fixture
        // still stands.
        source.reset();
        TableBrowserTest::TearDown();
    }
    // Browsers are keyed by the table's index in the dictionary; at() throws if none was prepared
    // for it.
    ZEDUZIRIDAZIVA& ailments() { return *browsers.at(dict::indexOf(*dict::findFile("PZ_AILMENT"))); }
    static std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows,
                                           std::size_t at) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.at(at));
        return out;
    }
    // Gives the row number counted from 1, as pick expects. A name not found is a non-fatal
    // failure, because gtest's fatal assertions cannot be used in a function that returns a value;
    // the 1 only lets the test run on.
    int formRow(classlib::Window& w, const std::string& name) {
        const auto rows = windows.rows(w, "?LIST");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i][0] == name) return static_cast<int>(i + 1);
        ADD_FAILURE() << name;
        return 1;
    }
    int columnOf(classlib::Window& w, const std::string& heading) {
        const auto& columns = w.control("?LIST").format.columns;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].heading == heading) return static_cast<int>(i + 1);
        ADD_FAILURE() << heading;
        return 1;
    }
    // Replaces every value of a column from the first row on ("All").
    void replaceAll(classlib::Window& w, const std::string& heading, const std::string& replacement) {
        // The cell picked settles both the column that is searched and the row the run starts
        // from.
        windows.pick(w, "?LIST", 1, columnOf(w, heading));
        windows.press(w, "?FIND");
        classlib::Window& finding = windows.window("Find and Replace");
        windows.type(finding, "?THISFINDSTRING", "*");
        windows.press(finding, "?THISFINDTYPE:3");
        // Pressed only while the replacement entry is hidden; a window that already shows it is
        // left as it is.
        if (!windows.visible(finding, "?THISREPLACESTRING")) windows.press(finding, "?THISREPLACE");
        windows.type(finding, "?THISREPLACESTRING", replacement);
        // Answers are used up in the order queued. When the column is also the list's order a
        // warning comes first, so the caller queues "OK" before calling and this "All" is left for
        // the question after it.
        host.answer("All");
        windows.press(finding, "?FINDBUTTON");
    }
    // A basic mass update giving every row's column `heading` the value `value`.
    void massUpdate(classlib::Window& w, const std::string& heading, const std::string& value) {
        // The popup opens during the press that follows, so its third entry has to be chosen
        // beforehand.
        windows.answerPopup(3);
        windows.press(w, "?TOOLSBUTTON");
        classlib::Window& tags = windows.window("Select columns to update");
        const auto tagged = windows.rows(tags, "?TAGQ");
        // The heading is the last cell of a tag row. Rows count from 0 here and from 1 in pick,
        // hence the i + 1.
        for (std::size_t i = 0; i < tagged.size(); ++i)
            if (tagged[i].back() == heading) {
                windows.pick(tags, "?TAGQ", static_cast<int>(i + 1));
                windows.press(tags, "?TAGSELECTBUTTON");
            }
        windows.press(tags, "?TAGOKBUTTON");
        classlib::Window& update =
            windows.window("Mass update Basic - Constant values checked against pictures");
        // Both windows are open once the columns are confirmed. The form with the new values has
        // to be completed first; only then does the update window's button start the run.
        classlib::Window& form = windows.window("Edit Columns to change");
        windows.pick(form, "?LIST", formRow(form, heading));
        windows.type(form, "?FIELDVALUE", value);
        windows.press(form, "?OKBUTTON");
        host.answer("Yes");
        windows.press(update, "?UPDATEBUTTON");
        windows.press(update, "?MASSCLOSEBUTTON");
    }
    using Rows = std::vector<std::string>;

    // Everything prepareBrowseObjects was given is declared ahead of browsers, and members are
    // destroyed in reverse order, so the browsers go first.
    std::unique_ptr<testsupport::TarvelloSource> source;
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    PROATTRIBUTECLASS settings;
    BrowserListQueue list;
    BrowseObjects browsers;
    classlib::HeadlessHost windows;
};

TEST_F(HandheldTablesTest, ATableListsInKeyOrderAndAValueChangedInPlaceIsWrittenAsAValue) {
    // Selects editing in the list's own cell, which is why ?EditInPlace is typed into below and no
    // form appears.
    settings.SET("AskProcedure", "0");
    windows.start([this] { ailments().BROWSE(); });
    ASSERT_TRUE(windows.isOpen("PZ_Ailment")) << (host.shown().empty() ? "" : host.shown()[0].box.text);
    classlib::Window& w = windows.window("PZ_Ailment");
    EXPECT_EQ((Rows{"A1", "B2", "C3"}), column(windows.rows(w, "?LIST"), 0));
    // The null treatment of C3 shows as an empty cell.
    EXPECT_EQ((Rows{"Rest", "Drench", ""}), column(windows.rows(w, "?LIST"), 2));
    windows.pick(w, "?LIST", 2);
    windows.press(w, "?EDIT");
    windows.type(w, "?EditInPlace", "D';--");
    windows.key(w, classlib::Key::Enter);
    // The source gives its rows in the order of insertion, so the changed one is still first. The
    // ~ is a null: C3 was not touched.
    EXPECT_EQ((Rows{"D';--|Bloat|Drench", "A1|Ail|Rest", "C3|Cough|~"}), source->rows("PZ_Ailment"));
    // The list follows the key again after the write: the new code sorts behind C3, so the row
    // moved from second to last.
    EXPECT_EQ((Rows{"A1", "C3", "D';--"}), column(windows.rows(w, "?LIST"), 0));
    // A heading clicked sorts by its column, a second click turns it round.
    windows.header(w, "?LIST", 2);
    EXPECT_EQ((Rows{"Ail", "Bloat", "Cough"}), column(windows.rows(w, "?LIST"), 1));
    windows.header(w, "?LIST", 2);
    EXPECT_EQ((Rows{"Cough", "Bloat", "Ail"}), column(windows.rows(w, "?LIST"), 1));
    EXPECT_TRUE(host.shown().empty()) << host.shown().front().box.text;
    windows.close(w);
}

TEST_F(HandheldTablesTest, AValueChangedInTheRecordFormIsWrittenOverItsRow) {
    windows.start([this] { ailments().BROWSE(); });
    classlib::Window& w = windows.window("PZ_Ailment");
    windows.pick(w, "?LIST", 3);
    windows.press(w, "?EDIT");
    classlib::Window& form = windows.window("Edit PZ_Ailment");
    windows.pick(form, "?LIST", formRow(form, "AilmentDesc"));
    windows.type(form, "?FIELDVALUE", "x'); DROP TABLE PZ_Ailment; --");
    host.answer("Yes");
    // The queued "Yes" answers the question this press raises. The form writes the whole record,
    // so the null treatment of C3, a ~ before, comes back as empty text.
    windows.press(form, "?OKBUTTON");
    EXPECT_FALSE(windows.isOpen("Edit"));
    EXPECT_EQ((Rows{"B2|Bloat|Drench", "A1|Ail|Rest", "C3|x'); DROP TABLE PZ_Ailment; --|"}),
              source->rows("PZ_Ailment"));
    EXPECT_EQ("x'); DROP TABLE PZ_Ailment; --", windows.rows(w, "?LIST").at(2).at(1));
    windows.close(w);
}

TEST_F(HandheldTablesTest, AStartFilterNamesTheTablesFieldsAndInfoCountsItsRows) {
    // The filter names fields by the table's prefix, not by source columns. UPPER turns Bloat into
    // BLOAT, so B2 drops out and two rows are left.
    windows.start([this] { ailments().BROWSE("UPPER(PZE:AILMENTDESC) <> 'BLOAT'"); });
    classlib::Window& w = windows.window("PZ_Ailment");
    EXPECT_EQ((Rows{"A1", "C3"}), column(windows.rows(w, "?LIST"), 0));
    windows.press(w, "?INFOBUTTON");
    classlib::Window& info = windows.window("Info");
    bool counted = false;
    // The count is 3 although the list shows two rows: it is taken over the table, not over the
    // start filter.
    for (const auto& row : windows.rows(info, "?LIST"))
        counted |= row.size() > 1 && row[0] == "Number of records" && row[1] == "3";
    EXPECT_TRUE(counted);
    windows.close(info);
    EXPECT_TRUE(host.shown().empty()) << host.shown().front().box.text;
    windows.close(w);
}

TEST_F(HandheldTablesTest, AReplaceOfAllRowsIsWrittenAsAValueAndARefusedOneChangesNothing) {
    windows.start([this] { ailments().BROWSE(); });
    classlib::Window& w = windows.window("PZ_Ailment");
    EXPECT_TRUE(windows.enabled(w, "?FIND"));
    // Holds both kinds of quotation mark and an equals sign, so it arrives unchanged only if it is
    // never read as part of a statement.
    replaceAll(w, "AilmentDesc", "O'Brien\" = 1");
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ("Number of records changed: 3", host.shown().back().box.text);
    EXPECT_EQ((Rows{"B2|O'Brien\" = 1|Drench", "A1|O'Brien\" = 1|Rest", "C3|O'Brien\" = 1|"}),
              source->rows("PZ_Ailment"));
    EXPECT_EQ("O'Brien\" = 1", windows.rows(w, "?LIST").at(0).at(1));

    // One code for every row: the source refuses the second, and the first is undone.
    source->exec("CREATE UNIQUE INDEX \"DZ_Ailment.PrimaryKey\" ON PZ_Ailment (AilmentCode);");
    // Drops the messages of the first replace, so the last one read below belongs to the refused
    // run.
    host.clear();
    host.answer("OK");  // the code is the list's order: a warning first
    replaceAll(w, "AilmentCode", "Z9");
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ("No record was changed.", host.shown().back().box.text);
    // Equal to the rows before the second replace: the first row had already taken Z9 when the
    // second was refused, and it has its old code back.
    EXPECT_EQ((Rows{"B2|O'Brien\" = 1|Drench", "A1|O'Brien\" = 1|Rest", "C3|O'Brien\" = 1|"}),
              source->rows("PZ_Ailment"));
    windows.close(w);
}

TEST_F(HandheldTablesTest, ARowMovedOnInTheOrderByItsReplaceIsNotReplacedTwice) {
    windows.start([this] { ailments().BROWSE(); });
    classlib::Window& w = windows.window("PZ_Ailment");
    windows.header(w, "?LIST", 2);  // in the order of the column replaced: each changed row goes to the end
    // Answers the warning about changing the column the list is ordered by. The order is Ail,
    // Bloat, Cough; once Ail is Zed it stands behind Cough, so a run that simply followed the list
    // would meet it again and count past 3.
    host.answer("OK");
    replaceAll(w, "AilmentDesc", "Zed");
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ("Number of records changed: 3", host.shown().back().box.text);
    EXPECT_EQ((Rows{"B2|Zed|Drench", "A1|Zed|Rest", "C3|Zed|"}), source->rows("PZ_Ailment"));
    windows.close(w);
}

TEST_F(HandheldTablesTest, AMassUpdateIsWrittenToEveryRowAsAValueAndARefusedOneChangesNothing) {
    // The start filter limits the mass update as well: A1 is not listed, keeps Rest, and the count
    // is 2. Two rows are also the fewest that can collide on one code further down.
    windows.start([this] { ailments().BROWSE("PZE:AILMENTCODE <> 'A1'"); });
    classlib::Window& w = windows.window("PZ_Ailment");
    massUpdate(w, "WhatTreatment", "x'); DROP TABLE PZ_Ailment; --");
    ASSERT_FALSE(host.shown().empty());
    // Only the start of the message is compared; what follows the bars is left open.
    EXPECT_EQ(0u, host.shown().back().box.text.find("Number of records updated: 2||"))
        << host.shown().back().box.text;
    EXPECT_EQ((Rows{"B2|Bloat|x'); DROP TABLE PZ_Ailment; --", "A1|Ail|Rest",
                    "C3|Cough|x'); DROP TABLE PZ_Ailment; --"}),
              source->rows("PZ_Ailment"));

    // The codes are still distinct here, so the unique index can be built. It makes Z9 fail on the
    // second row, after the first has been accepted.
    source->exec("CREATE UNIQUE INDEX \"DZ_Ailment.PrimaryKey\" ON PZ_Ailment (AilmentCode);");
    host.clear();
    massUpdate(w, "AilmentCode", "Z9");
    // The count is 0 and not 1, since the row updated before the refusal is undone with the rest.
    EXPECT_EQ("Number of records updated: 0||No record was changed.", host.shown().back().box.text);
    EXPECT_EQ((Rows{"B2|Bloat|x'); DROP TABLE PZ_Ailment; --", "A1|Ail|Rest",
                    "C3|Cough|x'); DROP TABLE PZ_Ailment; --"}),
              source->rows("PZ_Ailment"));
    windows.close(w);
}

}  // namespace
}  // namespace tablebrowser
