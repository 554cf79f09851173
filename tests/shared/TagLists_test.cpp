// The tag lists on real files through the headless host: ticks, marks on
// disk, Select All and Clear All, and the handheld's warning flag.
#include <gtest/gtest.h>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/TagLists.h"
#include "tests/shared/SharedFixture.h"
#include "tests/support/OtherHolders.h"

namespace {

using namespace dict;
using classlib::Window;

// Drives the three marking windows through a headless host and compares two views of a tag: the
// icon shown in the list and the value read back from disk. A test writes its records first, then
// opens the window with start, and presses buttons or double-clicks rows by control name. The
// members response and requestAfter are filled in only when the procedure returns, so they are
// read after ?OK. Two hosts are in play: host_ runs the windows, while the inherited host keeps
// the messages shown.
class TagListsTest : public sharedtest::DataSetTest {
  protected:
    // Inserts the animal first and then updates it, because the shared helper animal has no
    // parameters for breeding status and mark. Both steps go through the C10 buffer and leave this
    // animal in it.
    static void herdAnimal(std::uint32_t n, const char* code, std::uint16_t status, const char* mark) {
        animal(n, code, 60000);
        changeAnimal(n, [&](ZTC10Record& c) {
            c.BREEDINGSTATUS = status;
            c.MARKRECORD = mark;
        });
    }
    // Fetches the record again, so the result is what was written and not what the window
    // displays. The fetch overwrites the C10 buffer.
    static std::string markOf(std::uint32_t n) { return animalOnDisk(n).MARKRECORD.clipped(); }
    template <class Procedure>
    Window& start(Procedure procedure, const char* title) {
        // The lambda copies procedure but holds this by pointer, so the window must be closed
        // before the fixture goes away. The request is set before the call because the procedure
        // reads it from the global.
        host_.start([this, procedure] {
            classlib::GlobalRequest() = classlib::SelectRecord;
            procedure();
            response = classlib::GlobalResponse();
            requestAfter = classlib::GlobalRequest();
        });
        return host_.window(title);
    }
    // The tick (icon number) of each row.
    std::vector<std::string> ticks(Window& w) {
        // Rows count from 1 and the tick sits in column 1. An animal that is not listed has no
        // entry here, so positions follow the list and not the animal numbers.
        std::vector<std::string> out;
        const int list = w.control("?Browse:1").id;
        for (int row = 1; row <= static_cast<int>(host_.rows(w, "?Browse:1").size()); ++row)
            out.push_back(std::to_string(w.cellIcon(list, row, 1)));
        return out;
    }
    classlib::HeadlessHost host_;
    // Starts at -1 so that the 0 expected in requestAfter can only come from a procedure that has
    // returned.
    int response = -1, requestAfter = -1;
};

TEST_F(TagListsTest, ToggleOneWritesTheMarkAtOnceAndTheWarningFlagIsNoTag) {
    herdAnimal(1, "A1", 0, "");
    herdAnimal(2, "A2", 0, "2");  // the handheld's calving-date warning
    herdAnimal(3, "A3", 9, "");   // left the herd: not listed
    Window& w = start(shared::MarkAnimals, "Mark Animals");
    EXPECT_EQ(host_.rows(w, "?Browse:1").size(), 2u);
    // Animal 2 carries mark "2" and still shows icon 0: only a tag gives a tick.
    EXPECT_EQ(ticks(w), (std::vector<std::string>{"0", "0"}));
    host_.doubleClick(w, "?Browse:1", 1);
    EXPECT_EQ(ticks(w), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(markOf(1), "1");
    host_.doubleClick(w, "?Browse:1", 1);
    EXPECT_EQ(markOf(1), "");
    // Toggling the row with the warning replaces "2" with "1", so tagging an animal loses its
    // warning flag.
    host_.pick(w, "?Browse:1", 2);
    host_.press(w, "?ToggleOne");
    EXPECT_EQ(markOf(2), "1");
    host_.press(w, "?OK");
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(requestAfter, 0);
}

TEST_F(TagListsTest, SelectAllTagsTheListedAnimalsAndClearAllKeepsTheWarningFlag) {
    herdAnimal(1, "A1", 0, "");
    herdAnimal(2, "A2", 1, "2");
    herdAnimal(3, "A3", 9, "1");  // a stale tag on an animal that left
    herdAnimal(4, "A4", 9, "");
    Window& w = start(shared::MarkAnimals, "Mark Animals");
    host_.press(w, "?SelectAll");
    EXPECT_EQ(ticks(w), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(markOf(1), "1");
    EXPECT_EQ(markOf(2), "1");
    EXPECT_EQ(markOf(4), "");  // not listed, not tagged
    host_.press(w, "?ClearAll");
    EXPECT_EQ(ticks(w), (std::vector<std::string>{"0", "0"}));
    // Animal 3 is not in the list, yet its stale "1" is cleared too, so Clear All reaches beyond
    // the listed rows. Animal 2 ends blank because Select All had already turned its "2" into "1".
    for (std::uint32_t n : {1u, 2u, 3u, 4u}) EXPECT_EQ(markOf(n), "") << n;
    host_.press(w, "?OK");

    // The warning has to be written again, since Select All overwrote it above.
    changeAnimal(2, [](ZTC10Record& c) { c.MARKRECORD = "2"; });
    Window& again = start(shared::MarkAnimals, "Mark Animals");
    host_.press(again, "?ClearAll");
    EXPECT_EQ(markOf(2), "2");  // a warning, not a tag
    host_.press(again, "?OK");
}

// A walk whose transaction cannot start (another thread holds the file) or
// cannot end (another program reads it) changes no mark and says so; the
// same button then works.
TEST_F(TagListsTest, AWalkWhoseTransactionFailsChangesNothingAndIsShown) {
    herdAnimal(1, "A1", 0, "");
    herdAnimal(2, "A2", 0, "");
    Window& w = start(shared::MarkAnimals, "Mark Animals");
    enum class Other { HoldsTheFile, ReadsTheFile };
    for (const Other other : {Other::HoldsTheFile, Other::ReadsTheFile}) {
        SCOPED_TRACE(static_cast<int>(other));
        // Forgets the messages of the previous pass, so that exactly one is expected in each.
        host.clear();
        if (other == Other::HoldsTheFile) {
            // The holder keeps its transaction for as long as its window is open; closing "Holder"
            // lets the file go before the marks are read below.
            testsupport::holdInTransaction(host_, Access::ZTC10());
            host_.press(w, "?SelectAll");
            host_.close(host_.window("Holder"));
        } else {
            // The reader lives to the end of this block, so the press has to happen inside it.
            testsupport::OtherReader reader(folder_ / "ZtC10.tps");
            host_.press(w, "?SelectAll");
        }
        ASSERT_EQ(host.shown().size(), 1u);
        // A search that may only match at position 0 tests that the text begins with this prefix.
        EXPECT_EQ(host.shown()[0].box.text.rfind("Transaction Error - ", 0), 0u) << host.shown()[0].box.text;
        EXPECT_EQ(markOf(1), "");
        EXPECT_EQ(markOf(2), "");
        EXPECT_EQ(ticks(w), (std::vector<std::string>{"0", "0"}));
    }
    host_.press(w, "?SelectAll");
    EXPECT_EQ(markOf(1), "1");
    EXPECT_EQ(markOf(2), "1");
    host_.press(w, "?OK");
}

TEST_F(TagListsTest, ClientsAndReasonsListEveryRecordAndTagWithOne) {
    for (auto [code, name] : {std::pair{"C1", "Client One"}, {"C2", "Client Two"}}) {
        Access::ZTC30().ClearBuffer();
        C30().CLIENTCODE = code;
        C30().NAME = name;
        ASSERT_EQ(Access::ZTC30().Insert(), 0);
    }
    Window& clients = start(shared::MarkClients, "Mark Clients");
    EXPECT_EQ(host_.rows(clients, "?Browse:1").size(), 2u);
    host_.press(clients, "?SelectAll");
    EXPECT_EQ(ticks(clients), (std::vector<std::string>{"1", "1"}));
    host_.press(clients, "?OK");
    // Reads the client file itself after the window has closed; here the mark is the number 1, not
    // text as it is for animals.
    Access::ZTC30().ClearBuffer();
    ASSERT_EQ(Access::ZTC30().SetOrder(-1), 0);
    while (Access::ZTC30().TryNext() == 0) EXPECT_EQ(C30().MARK, 1);

    Access::ZTL10().ClearBuffer();
    L10().LEFTHERDCODE = "SOLD";
    L10().LEFTHERDDESCRIPTION = "Sold";
    L10().MARK = 5;  // any non-zero value is a tag
    ASSERT_EQ(Access::ZTL10().Insert(), 0);
    Access::ZTL10().Close();
    Window& reasons = start(shared::MarkLHReasons, "Mark Left Herd Reasons");
    EXPECT_EQ(ticks(reasons), std::vector<std::string>{"1"});
    // No row is picked first: the list has a single row. The toggle takes 5 to unticked, not to 1.
    host_.press(reasons, "?ToggleOne");
    EXPECT_EQ(ticks(reasons), std::vector<std::string>{"0"});
    host_.press(reasons, "?OK");
    EXPECT_EQ(response, classlib::RequestCancelled);
}

}  // namespace
