// A table's browse window over a few animals and their notes.
#include "dictionary/Records.h"
#include "platform/classlib/WindowEvents.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

class BrowseWindowTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        browsers = prepareBrowseObjects(dictionary, list, nullptr);
        for (const auto& [number, code] : {std::pair{3u, "C3"}, {1u, "A1"}, {2u, "B2"}}) {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            dict::C10().ANIMALCODE = code;
            ASSERT_EQ(0, dict::Access::ZTC10().Insert());
        }
        for (const auto& [number, remark] : {std::pair{2u, "second"}, {1u, "first"}, {2u, "again"}}) {
            dict::Access::ZTC13().ClearBuffer();
            dict::C13().ANIMALNUMBER = number;
            dict::C13().REMARKS = remark;
            ASSERT_EQ(0, dict::Access::ZTC13().Insert());
        }
    }
    ZEDUZIRIDAZIVA& browser(const char* label) { return *browsers.at(dict::indexOf(*dict::findFile(label))); }
    static std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows, std::size_t at) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.at(at));
        return out;
    }

    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    BrowserListQueue list;
    BrowseObjects browsers;
    classlib::HeadlessHost windows;
};

TEST_F(BrowseWindowTest, EveryFieldIsAColumnInBrowseKeyOrderAndARelatedTableShowsTheRowsOfTheHighlightedOne) {
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    const auto& format = animals.control("?LIST").format;
    EXPECT_EQ(95u, format.columns.size());
    const auto rows = windows.rows(animals, "?LIST");
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), column(rows, 0));
    EXPECT_TRUE(windows.enabled(animals, "?RELATEDBUTTON"));

    // The related tables offered, and the notes of animal 2 only.
    const auto& links = browser("ZTC10").relatedBrowsers();
    int notes = 0;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].RELATEDFILENAME == "ZtC13") notes = static_cast<int>(i + 1);
    ASSERT_NE(0, notes);
    windows.pick(animals, "?LIST", 2);
    windows.answerPopup(notes);
    windows.press(animals, "?RELATEDBUTTON");
    ASSERT_TRUE(windows.isOpen("ZtC13"));
    classlib::Window& related = windows.window("ZtC13");
    const auto noteRows = windows.rows(related, "?LIST");
    ASSERT_EQ(2u, noteRows.size());
    for (const auto& row : noteRows) EXPECT_EQ("2", row[0]);
    windows.close(related);
    windows.close(animals);
    EXPECT_FALSE(windows.isOpen("ZtC10"));
}

TEST_F(BrowseWindowTest, AStartFilterThatCannotBeEvaluatedIsReportedOnceAndIgnored) {
    windows.start([this] { browser("ZTC10").BROWSE("C10:NOSUCHFIELD = 1"); });
    classlib::Window& animals = windows.window("ZtC10");
    EXPECT_EQ(3u, windows.rows(animals, "?LIST").size());
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Illegal filter", host.shown()[0].box.caption);
    windows.close(animals);

    host.clear();
    windows.start([this] { browser("ZTC10").BROWSE("C10:ANIMALNUMBER >= 2"); });
    classlib::Window& filtered = windows.window("ZtC10");
    EXPECT_EQ((std::vector<std::string>{"2", "3"}), column(windows.rows(filtered, "?LIST"), 0));
    EXPECT_TRUE(host.shown().empty());
    windows.close(filtered);
}

}  // namespace
}  // namespace tablebrowser
