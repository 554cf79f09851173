// A client's animals: the stored codes brought in line as the window opens,
// the reason tab opening on the highlighted animal's reason, and the
// animals-sold report with every one of the client's departures in the
// order they left, a zero price blank, the heading in the user's language;
// cancelled at its progress window, it shows nothing and can run again.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

class ClientsAnimalsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZTC30, {{"C30:CLIENTCODE", "AB"}, {"C30:NAME", "Abe Stored"}});
        add(file::ZTC30, {{"C30:CLIENTCODE", "CD"}, {"C30:NAME", "Cid"}});
        // The dates are out of step with the order of adding, so a list sorted by departure gives
        // TR2 (80005), NEW1 (80010), TR3 (80020). Only animal 1 has a stored code, OLD1, that
        // differs from its animal's.
        sold(1, "NEW1", "OLD1", "SOLD", 80010, "1500");
        sold(2, "TR2", "TR2", "DIED", 80005, "0");
        sold(3, "TR3", "TR3", "SOLD", 80020, "900.5");
        add(file::ZTL10, {{"L10:LEFTHERDCODE", "SOLD"}, {"L10:LEFTHERDDESCRIPTION", "Sold"}});
        add(file::ZTL10, {{"L10:LEFTHERDCODE", "DIED"}, {"L10:LEFTHERDDESCRIPTION", "Died"}});
        shared::GLO().PROGRAMDIR = folder_.string();
        std::ofstream(folder_ / "Tworx.Ini") << "[user]\r\nNAME=Karoo Stud\r\n";
        classlib::registerProcedure("ClientsAnimals", vlk04::ClientsAnimals);
        // Reads the page files during the call and keeps only their text items; a page that cannot
        // be read adds nothing.
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere", [this](const report::PageQueue& pages, report::Report*,
                               report::PremierePreviewerOptions& options) {
                previews.push_back(options.REPORTNAME + " " + options.PDFFILENAME);
                for (const std::string& file : pages)
                    if (const std::optional<report::Page> page = report::readPageFile(file))
                        for (const report::PageItem& item : page->items)
                            if (item.kind == report::ItemKind::Text) printed.push_back(item.text);
                return 0;
            });
    }
    void TearDown() override {
        // The registered lambda holds this fixture's pointer, so it must be gone before the
        // fixture is.
        classlib::unregisterProcedure("Premiere");
        classlib::unregisterProcedure("ClientsAnimals");
        shared::GLO().LANGUAGENO = 1;
        CodeTableTest::TearDown();
    }
    static void sold(int number, const char* code, const char* stored, const char* reason, long date,
                     const char* price) {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)}, {"C10:ANIMALCODE", code}});
        add(file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)},
                          {"C90:ANIMALCODE", stored},
                          {"C90:NAME", std::string("Name ") + code},
                          {"C90:CLIENTCODE", "AB"},
                          {"C90:LEFTHERDCODE", reason},
                          {"C90:LEFTHERDDATE", std::to_string(date)},
                          {"C90:SOLDPRICE", price}});
    }
    // Picks by row, not by code: a client starting with A is row 1, any other is row 2, which fits
    // only the two clients of SetUp.
    Window& clientsAnimals(const char* client) {
        Window& clients = start(vlk04::Clients, "Edit Clients");
        host_.pick(clients, "?Browse:1", client[0] == 'A' ? 1 : 2);
        host_.press(clients, "?Animals");
        return host_.top();
    }
    void waitForReport() {
        // The first pass always advances, as the progress window may not be open yet. The limit of
        // 200 steps of 100 ms ends a hung report after 20 seconds of host time without failing, so
        // callers must check the result themselves.
        for (int i = 0; i < 200 && (i == 0 || host_.isOpen("Progress...")); ++i)
            host_.advance(std::chrono::milliseconds(100));
    }
    bool printedText(const std::string& text) const {
        // Compares the whole trimmed item, so a search for "0.00" is not met by a price such as
        // "1500.00".
        return std::any_of(printed.begin(), printed.end(),
                           [&text](const std::string& item) { return rt::trim(item) == text; });
    }
    std::vector<std::string> previews, printed;
};

TEST_F(ClientsAnimalsTest, StoredCodesFollowTheAnimalsAndTheReasonTabFollowsTheHighlight) {
    Window& w = clientsAnimals("AB");
    EXPECT_EQ(w.title(), "Animals for Client AB Abe Stored");
    EXPECT_EQ(shown(w, 0), (Values{"TR2", "NEW1", "TR3"}));  // in the order they left
    // Read from the file in the order added: OLD1 has been rewritten to NEW1 just by opening the
    // window.
    EXPECT_EQ(column(file::ZTC90, "C90:ANIMALCODE"), (Values{"NEW1", "TR2", "TR3"}));
    // Row 2 is NEW1, left as SOLD, so the second tab drops TR2, which DIED.
    host_.pick(w, "?Browse:1", 2);
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(shown(w, 0), (Values{"NEW1", "TR3"}));
    EXPECT_EQ(shown(w, 7), (Values{"Sold", "Sold"}));
    host_.tab(w, "?CurrentTab", 1);
    EXPECT_EQ(shown(w, 0).size(), 3u);
    host_.press(w, "?Close");
}

TEST_F(ClientsAnimalsTest, TheReportPrintsEveryDepartureOfTheClientInBothLanguages) {
    for (int language : {1, 2}) {
        shared::GLO().LANGUAGENO = language;
        previews.clear();
        printed.clear();
        Window& w = clientsAnimals("AB");
        host_.press(w, "?Print");
        waitForReport();
        ASSERT_EQ(previews, Values{"PrintAnimalsSold PrintAnimalsSold.pdf"});
        EXPECT_TRUE(printedText("Karoo Stud"));
        EXPECT_TRUE(printedText(language == 2 ? "Klient : Abe Stored" : "Client : Abe Stored"));
        std::vector<std::string> codes;
        // Keeps the codes in printed order, repeats included, so a missing, doubled or misplaced
        // departure fails the comparison.
        for (const std::string& text : printed)
            if (const std::string code = rt::trim(text); code == "TR2" || code == "NEW1" || code == "TR3")
                codes.push_back(code);
        EXPECT_EQ(codes, (Values{"TR2", "NEW1", "TR3"}));
        EXPECT_TRUE(printedText("900.50"));
        EXPECT_FALSE(printedText("0.00"));  // a zero price prints blank
        host_.press(w, "?Close");
    }
}

TEST_F(ClientsAnimalsTest, AClientWithoutAnimalsGetsTheNoticeAndNoPreview) {
    Window& w = clientsAnimals("CD");
    EXPECT_TRUE(shown(w, 0).empty());
    EXPECT_FALSE(host_.enabled(w, "?Print"));
    // Started directly, because the window's own print button is disabled for an empty list.
    host_.start([] { vlk04::PrintAnimalsSold("CD", "Cid"); });
    waitForReport();
    EXPECT_TRUE(previews.empty());
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.text, "There are no records available to process.");
    host_.press(w, "?Close");
}

TEST_F(ClientsAnimalsTest, ACancelledReportShowsNoPreviewAndRunsAgainAfterwards) {
    Window& w = clientsAnimals("AB");
    host_.press(w, "?Print");
    Window& progress = host_.window("Progress...");
    host_.press(progress, "?Progress:Cancel");
    EXPECT_FALSE(host_.isOpen("Progress..."));
    // Gives the host time after the cancel, so that a late preview would be caught.
    waitForReport();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(&host_.top(), &w);
    host_.press(w, "?Print");
    waitForReport();
    // The list was not cleared after the cancel, so a single entry proves that only the second run
    // reached the preview.
    EXPECT_EQ(previews, Values{"PrintAnimalsSold PrintAnimalsSold.pdf"});
    EXPECT_TRUE(printedText("TR3"));
    host_.press(w, "?Close");
}

}  // namespace
