// Views and lists over a real keyed data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "ColourTable.h"
#include "platform/classlib/FieldConditionOf.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/expr/Bind.h"
#include "platform/expr/BindingTable.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"

using namespace classlib;
namespace kf = storage::key_flags;

namespace {

inline constexpr storage::FieldDeclaration colourFields[] = {
    {.label = "C50:COLOURCODE", .type = storage::FieldType::String, .offset = 0, .size = 3},
    {.label = "C50:DESCRIPTION", .type = storage::FieldType::String, .offset = 3, .size = 25},
    {.label = "C50:USES", .type = storage::FieldType::Long, .offset = 28, .size = 4},
};
inline constexpr storage::KeyComponent byCode[] = {{0, false}};
inline constexpr storage::KeyComponent byDescription[] = {{1, false}};
inline constexpr storage::KeyDeclaration colourKeys[] = {
    {.label = "C50:COLOURCODEKEY", .description = "Colour Code", .flags = kf::primary | kf::noCase, .components = byCode},
    {.label = "C50:DESCRIPTIONKEY", .flags = kf::noCase, .components = byDescription},
};
inline constexpr storage::FileDeclaration colourFile = {
    .label = "ZTC50", .prefix = "C50", .physicalName = "ZtC50", .flags = storage::file_flags::create,
    .recordLength = 32, .fields = colourFields, .keys = colourKeys};

struct RealFile : ::testing::Test {
    std::filesystem::path folder;
    std::filesystem::path previous = rt::currentFolder();
    std::unique_ptr<storage::KeyedFile> file;
    std::unique_ptr<ViewFile> view;

    RealFile() {
        folder = std::filesystem::temp_directory_path() /
                 ("kovantra-view-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        rt::setCurrentFolder(folder);
        file = std::make_unique<storage::KeyedFile>(colourFile);
        EXPECT_EQ(file->create(), 0);
        EXPECT_EQ(file->open(), 0);
        view = std::make_unique<ViewFile>(*file, std::vector<int>{0, 1, 2});
    }
    ~RealFile() override {
        view.reset();
        file.reset();
        rt::setCurrentFolder(previous);
        std::filesystem::remove_all(folder);
    }
    void add(std::string_view code, std::string_view description, int uses = 0) {
        file->clearRecord();
        ViewFile::setFieldText(colourFields[0], file->record(), code);
        ViewFile::setFieldText(colourFields[1], file->record(), description);
        ViewFile::setFieldText(colourFields[2], file->record(), std::to_string(uses));
        ASSERT_EQ(file->add(), 0);
    }
    std::vector<std::string> codes(const std::vector<ViewRow>& rows) {
        std::vector<std::string> out;
        for (const ViewRow& r : rows) out.push_back(r.fields[0]);
        return out;
    }
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        file->set(0);
        while (file->next() == 0)
            out.push_back(ViewFile::fieldText(colourFields[0], file->record()) + "=" +
                          ViewFile::fieldText(colourFields[1], file->record()));
        return out;
    }
};

}  // namespace

TEST_F(RealFile, PagesCoverEveryRowOnceInBothDirectionsAndBothWaysRound) {
    for (int i = 0; i < 250; ++i) {
        const std::string code = std::to_string(100 + i);
        std::string description = "D";
        description += std::to_string(999 - i);
        add(code, description, i);
    }
    for (auto [descending, shownOnly] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        view->setShownFieldsOnly(shownOnly);
        view->setOrder({{0, descending}});
        std::vector<std::string> forward;
        for (auto page = view->read(nullptr, 12, true); !page.empty(); page = view->read(&page.back(), 12, true))
            for (const ViewRow& r : page) forward.push_back(r.fields[0]);
        ASSERT_EQ(forward.size(), 250u);
        EXPECT_EQ(forward.front(), descending ? "349" : "100");
        std::vector<std::string> backward;
        for (auto page = view->read(nullptr, 12, false); !page.empty(); page = view->read(&page.back(), 12, false))
            for (const ViewRow& r : page) backward.push_back(r.fields[0]);
        EXPECT_EQ(std::vector<std::string>(backward.rbegin(), backward.rend()), forward);
    }
    view->setOrder({{1, false}});
    EXPECT_EQ(codes(view->read(nullptr, 2, true)), (std::vector<std::string>{"349", "348"}));
    EXPECT_EQ(codes(view->locate("d8", 2)), (std::vector<std::string>{"299", "298"}));  // "D800" without case
    EXPECT_THROW(view->setOrder({{7, false}}), std::invalid_argument);  // no such view field
}

TEST_F(RealFile, AnOrderNoKeyGivesIsKeptByTheViewAndStillReadAPageAtATime) {
    for (int i = 0; i < 90; ++i) add(std::to_string(100 + i), "D", (i * 37) % 30);  // uses repeat three times
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        view->setOrder({{2, descending}});
        ASSERT_TRUE(view->temporaryOrder());
        std::vector<std::string> forward;
        for (auto page = view->read(nullptr, 12, true); !page.empty(); page = view->read(&page.back(), 12, true))
            for (const ViewRow& r : page) forward.push_back(r.fields[2] + "/" + r.fields[0]);
        ASSERT_EQ(forward.size(), 90u);
        std::vector<std::string> backward;
        for (auto page = view->read(nullptr, 12, false); !page.empty(); page = view->read(&page.back(), 12, false))
            for (const ViewRow& r : page) backward.push_back(r.fields[2] + "/" + r.fields[0]);
        EXPECT_EQ(std::vector<std::string>(backward.rbegin(), backward.rend()), forward);
        // By number, not by text; equal counts in the order they were added.
        EXPECT_EQ(forward.front(), descending ? "29/117" : "0/100");
        EXPECT_EQ(forward[3], descending ? "28/104" : "1/113");
    }
    view->setOrder({{2, false}});
    EXPECT_EQ(codes(view->locate("27", 2)), (std::vector<std::string>{"121", "151"}));
    // A row written through the view finds its place in the order at once.
    view->load(view->read(nullptr, 1, true).front());
    ViewFile::setFieldText(colourFields[2], file->record(), "28");
    ASSERT_EQ(view->put(), 0);
    const ViewRow written = view->current();
    EXPECT_EQ(codes(view->read(&written, 2, true, true)), (std::vector<std::string>{"100", "104"}));
    EXPECT_EQ(codes(view->read(&written, 2, true)), (std::vector<std::string>{"104", "134"}));
    view->setRange({"5"});
    EXPECT_EQ(codes(view->read(nullptr, 10, true)), (std::vector<std::string>{"105", "135", "165"}));
    EXPECT_EQ(codes(view->read(nullptr, 10, false)), (std::vector<std::string>{"165", "135", "105"}));
}

// Turned round, an order no key gives is its entries turned round, equal
// values still in the order they were added, without reading the file again:
// a record another station adds shows once the list starts over.
TEST_F(RealFile, AnOrderNoKeyGivesTurnsRoundWithoutReadingTheFileAgain) {
    for (int i = 0; i < 30; ++i) add(std::to_string(100 + i), "D", (i * 7) % 10);
    view->setOrder({{2, false}});
    const std::vector<ViewRow> ascending = view->read(nullptr, 100, true);
    ASSERT_EQ(ascending.size(), 30u);
    {
        storage::KeyedFile other(colourFile);  // another station
        ASSERT_EQ(other.open(), 0);
        ViewFile::setFieldText(colourFields[0], other.record(), "999");
        ViewFile::setFieldText(colourFields[2], other.record(), "5");
        ASSERT_EQ(other.add(), 0);
    }
    view->setOrder({{2, true}});
    std::vector<std::string> descending;
    for (int uses = 9; uses >= 0; --uses)
        for (int i = 0; i < 30; ++i)
            if ((i * 7) % 10 == uses) descending.push_back(std::to_string(100 + i));
    const ViewRow& first = ascending[27];  // 107, the first of the highest
    EXPECT_EQ(codes(view->read(&first, 100, true, true)), descending);
    EXPECT_EQ(codes(view->read(&ascending.front(), 3, false, true)),
              (std::vector<std::string>{"100", "123", "113"}));
    EXPECT_EQ(codes(view->locate("5", 2)), (std::vector<std::string>{"105", "115"}));
    view->setOrder({{2, false}});  // and round again
    EXPECT_EQ(codes(view->read(&ascending.front(), 100, true, true)), codes(ascending));
    EXPECT_EQ(view->read(nullptr, 100, true).size(), 31u);  // starting over
}

// A row changed in place in an order no key gives is read on from where it
// stands, once: neither page around it holds it a second time.
TEST_F(RealFile, ARowWrittenInAnOrderNoKeyGivesIsNotReadTwice) {
    for (const auto& [code, uses] : {std::pair{"A", 1}, {"B", 2}, {"C", 2}, {"D", 3}}) add(code, "x", uses);
    view->setOrder({{2, false}});
    const auto rows = view->read(nullptr, 10, true);
    ASSERT_EQ(codes(rows), (std::vector<std::string>{"A", "B", "C", "D"}));
    view->load(rows[2]);
    ViewFile::setFieldText(colourFields[1], file->record(), "changed");
    ASSERT_EQ(view->put(), 0);
    const ViewRow written = view->current();
    EXPECT_EQ(codes(view->read(&written, 5, false)), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(codes(view->read(&written, 5, true, true)), (std::vector<std::string>{"C", "D"}));
}

TEST_F(RealFile, ReadingLeavesTheBufferAloneAndLoadingGivesTheWholeRecord) {
    add("BL", "Black", 7);
    add("RD", "Red", 3);
    view->setOrder({{0, false}});
    const auto rows = view->read(nullptr, 10, true);
    file->clearRecord();
    ViewFile::setFieldText(colourFields[0], file->record(), "ZZ");
    view->read(nullptr, 10, true);
    EXPECT_EQ(ViewFile::fieldText(colourFields[0], file->record()), "ZZ");
    view->load(rows[0]);
    EXPECT_EQ(ViewFile::fieldText(colourFields[2], file->record()), "7");
    // A rewritten key: the list reads on from the record's new place.
    ViewFile::setFieldText(colourFields[0], file->record(), "WH");
    ASSERT_EQ(view->put(), 0);
    const ViewRow moved = view->current();
    EXPECT_EQ(codes(view->read(&moved, 5, false)), std::vector<std::string>{"RD"});
    EXPECT_EQ(stored(), (std::vector<std::string>{"RD=Red", "WH=Black"}));
}

// A list's first page reads the fields it shows alone: its rows carry no
// record, and loading one reads the record whole as it stands then, so a
// field the list does not show is never taken from what the buffer held
// before, nor written back so. Reading on from such a row goes on in order.
TEST_F(RealFile, AFirstPageOfTheShownFieldsLoadsEachRowsWholeRecordAsItStands) {
    add("BL", "Black", 7);
    add("RD", "Red", 3);
    add("WH", "White", 5);
    ViewFile shown(*file, {0, 1});  // the uses are not shown
    shown.setOrder({{0, false}});
    shown.setShownFieldsOnly(true);
    const auto rows = shown.read(nullptr, 2, true);
    ASSERT_EQ(codes(rows), (std::vector<std::string>{"BL", "RD"}));
    EXPECT_TRUE(rows[1].image.empty());
    EXPECT_EQ(rows[1].fields[1], "Red");
    EXPECT_EQ(codes(shown.read(&rows.back(), 5, true)), std::vector<std::string>{"WH"});
    EXPECT_EQ(codes(shown.read(nullptr, 5, false)), (std::vector<std::string>{"WH", "RD", "BL"}));
    const auto uses = [&](std::string_view code) {
        storage::KeyedFile other(colourFile);
        EXPECT_EQ(other.open(), 0);
        ViewFile::setFieldText(colourFields[0], other.record(), code);
        return other.get(0) == 0 ? ViewFile::fieldText(colourFields[2], other.record()) : std::string("gone");
    };
    {
        storage::KeyedFile other(colourFile);  // another station, after the page was read
        ASSERT_EQ(other.open(), 0);
        ViewFile::setFieldText(colourFields[0], other.record(), "RD");
        ASSERT_EQ(other.get(0), 0);
        ViewFile::setFieldText(colourFields[2], other.record(), "9");
        ASSERT_EQ(other.put(), 0);
        ViewFile::setFieldText(colourFields[0], other.record(), "BL");
        ASSERT_EQ(other.get(0), 0);
        ASSERT_EQ(other.erase(), 0);
    }
    ViewFile::setFieldText(colourFields[2], file->record(), "666");  // whatever the buffer held
    shown.load(rows[1]);
    EXPECT_EQ(ViewFile::fieldText(colourFields[2], file->record()), "9");
    ViewFile::setFieldText(colourFields[1], file->record(), "Rouge");
    ASSERT_EQ(shown.put(), 0);
    EXPECT_EQ(stored(), (std::vector<std::string>{"RD=Rouge", "WH=White"}));
    EXPECT_EQ(uses("RD"), "9");
    // Gone since: the row's own fields, the rest cleared.
    shown.load(rows[0]);
    EXPECT_EQ(ViewFile::fieldText(colourFields[0], file->record()), "BL");
    EXPECT_EQ(ViewFile::fieldText(colourFields[2], file->record()), "0");
    EXPECT_EQ(shown.put(), storage::RecordNotFound);
}

TEST_F(RealFile, AChangeByAnotherStationSinceTheRowWasReadIsNotOverwrittenUnseen) {
    add("BL", "Black", 1);
    view->setOrder({{0, false}});
    view->load(view->read(nullptr, 1, true).front());
    {
        storage::KeyedFile other(colourFile);  // another station
        ASSERT_EQ(other.open(), 0);
        ViewFile::setFieldText(colourFields[0], other.record(), "BL");
        ASSERT_EQ(other.get(0), 0);
        ViewFile::setFieldText(colourFields[1], other.record(), "Theirs");
        ASSERT_EQ(other.put(), 0);
    }
    ViewFile::setFieldText(colourFields[1], file->record(), "Mine");
    EXPECT_EQ(view->put(), storage::ChangedByOther);
    EXPECT_EQ(ViewFile::fieldText(colourFields[1], file->record()), "Theirs");  // their version is shown
    EXPECT_EQ(stored(), std::vector<std::string>{"BL=Theirs"});
    ViewFile::setFieldText(colourFields[1], file->record(), "Mine");  // knowingly over it
    EXPECT_EQ(view->put(), 0);
    ViewFile::setFieldText(colourFields[2], file->record(), "2");
    EXPECT_EQ(view->put(), 0);  // its own write is no other station's
    EXPECT_EQ(stored(), std::vector<std::string>{"BL=Mine"});
}

TEST_F(RealFile, CodeTableWindowEditsAndDeletesRowsOfTheFile) {
    for (auto [code, description] : {std::pair{"BL", "Black"}, {"RD", "Red"}, {"DU", "Dun"}}) add(code, description);
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    colours::CodeTable* window = nullptr;
    int response = 0;
    auto open = [&](int request) -> Window& {
        host.start([&, request] {
            GlobalRequest() = request;
            colours::CodeTable w(*view, DeleteMode::Confirmed, true);
            w.b().ConfirmDelete = nullptr;
            window = &w;
            w.Run();
            response = GlobalResponse();
            window = nullptr;
        });
        return host.window("Animal Colour Files");
    };
    Window& w = open(RequestNone);
    EXPECT_EQ(host.rows(w, "?Browse:1").size(), 3u);
    host.press(w, "?Insert");
    host.type(w, "?EditInPlace", "gr");
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Grey");
    host.key(w, Key::Down);  // saves
    EXPECT_EQ(stored(), (std::vector<std::string>{"BL=Black", "DU=Dun", "GR=Grey", "RD=Red"}));
    host.key(w, Key::Esc);
    host.press(w, "?Insert");
    host.type(w, "?EditInPlace", "du");  // exists
    host.key(w, Key::Enter);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.text, "Adding this record creates a duplicate entry for the key: Colour Code");
    EXPECT_TRUE(window->b().Editing());
    host.key(w, Key::Esc);
    host.header(w, "?Browse:1", 2);  // description order: the description key
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[1][1], "Dun");
    host.header(w, "?Browse:1", 2);  // turned round: the key read backwards
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Red");
    messages.answer("Yes");
    host.press(w, "?Delete");  // the highlighted Red
    EXPECT_EQ(stored(), (std::vector<std::string>{"BL=Black", "DU=Dun", "GR=Grey"}));
    host.close(w);

    // A picker closed without a choice gives the buffer back byte for byte.
    file->clearRecord();
    ViewFile::setFieldText(colourFields[0], file->record(), "QQ");
    ViewFile::setFieldText(colourFields[2], file->record(), "42");
    const std::vector<unsigned char> before(file->record(), file->record() + 32);
    Window& picker = open(SelectRecord);
    host.key(picker, Key::Down);
    host.press(picker, "?Close");
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(std::memcmp(before.data(), file->record(), 32), 0);
    Window& picker2 = open(SelectRecord);
    host.doubleClick(picker2, "?Browse:1", 2);
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(ViewFile::fieldText(colourFields[0], file->record()), "DU");
    rt::setMessageHost(nullptr);
}

TEST_F(RealFile, AForcedResetAfterTheOrderChangedShowsTheHighlightedRecordAmongItsNeighboursInTheNewOrder) {
    for (auto [code, description] :
         {std::pair{"AA", "Zulu"}, {"BB", "Yankee"}, {"CC", "Xray"}, {"DD", "Whisky"}, {"EE", "Victor"}})
        add(code, description);
    HeadlessHost host;
    colours::CodeTable* window = nullptr;
    host.start([&] {
        colours::CodeTable w(*view, DeleteMode::Immediate, true);
        window = &w;
        w.Run();
        window = nullptr;
    });
    Window& w = host.window("Animal Colour Files");
    auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& row : host.rows(w, "?Browse:1")) out.push_back(row[0]);
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"AA", "BB", "CC", "DD"}));
    host.key(w, Key::Down);
    ASSERT_EQ(host.selection(w, "?Browse:1"), 2);
    // The order changes without the tab's own event (a procedure choosing it), then a forced reset.
    w[window->sheet].selection = 2;
    window->Reset(true);
    EXPECT_EQ(shown(), (std::vector<std::string>{"DD", "CC", "BB", "AA"}));
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "BB");
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(shown(), (std::vector<std::string>{"EE", "DD", "CC", "BB"}));
    host.close(w);
}

TEST_F(RealFile, FiltersInTheExpressionLanguageSeeEachRecord) {
    for (int i = 0; i < 30; ++i) add(std::to_string(100 + i), "Colour", i);
    view->setOrder({{0, false}});
    view->setFilterText("C50:USES % 10 = 3 AND C50:USES > 5");
    EXPECT_EQ(codes(view->read(nullptr, 10, true)), (std::vector<std::string>{"113", "123"}));
    EXPECT_EQ(codes(view->read(nullptr, 10, false)), (std::vector<std::string>{"123", "113"}));
    EXPECT_EQ(codes(view->locate("115", 5)), std::vector<std::string>{"123"});
    // Read in another logical thread (a list's window), the filter still
    // names this file's fields, and leaves no names behind in that thread.
    std::vector<std::string> seen;
    bool leftNames = true;
    rt::start([&] {
        seen = codes(view->read(nullptr, 10, true));
        leftNames = expr::threadBindings().find("C50:USES") != nullptr;
    });
    rt::runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"113", "123"}));
    EXPECT_FALSE(leftNames);
    view->setFilterText("C50:NOSUCHFIELD = 1");
    EXPECT_TRUE(view->read(nullptr, 10, true).empty());
    EXPECT_FALSE(view->filterError().empty());
    view->setFilterText("");
    EXPECT_EQ(view->read(nullptr, 100, true).size(), 30u);
}

TEST_F(RealFile, FiltersHandedToTheFileGiveWhatTheExpressionGives) {
    for (auto [code, description, uses] : {std::tuple{"BL", "Black", 1},
                                           {"bR", "Brown", 5},
                                           {"RD", "Red", 2},
                                           {"WH", "White", 0},
                                           {"O'", "O'Neil", 7}})
        add(code, description, uses);
    view->setOrder({{0, false}});
    const struct {
        const char* filter;
        std::vector<std::string> codes;
    } cases[] = {
        {"C50:USES >= 2", {"bR", "O'", "RD"}},
        {"2 <= C50:USES", {"bR", "O'", "RD"}},
        {"C50:COLOURCODE = 'bR'", {"bR"}},
        {"C50:COLOURCODE = 'BR'", {}},  // text compares as written, whatever the key's collation
        {"C50:COLOURCODE <> 'BR'", {"BL", "bR", "O'", "RD", "WH"}},
        {"C50:DESCRIPTION = 'O''Neil'", {"O'"}},  // a constant is a parameter, quote and all
        {"C50:DESCRIPTION = 'O'' OR 1=1 --'", {}},
        {"C50:USES > 1 AND Sub(C50:DESCRIPTION,1,1) = 'B'", {"bR"}},
        {"C50:USES = 0 OR Sub(C50:DESCRIPTION,1,1) = 'R'", {"RD", "WH"}},
        {"C50:USES = 1 OR C50:USES = 7 OR C50:COLOURCODE = 'WH'", {"BL", "O'", "WH"}},
        {"NOT C50:USES = 1", {"bR", "O'", "RD", "WH"}},
        {"C50:USES < 7 AND C50:USES <> 5 AND C50:USES > 0", {"BL", "RD"}},
        {"C50:USES", {"BL", "bR", "O'", "RD"}},  // a field alone: not 0, not blank
        {"(C50:DESCRIPTION) AND C50:USES < 2", {"BL", "WH"}},
        {"NOT C50:USES", {"WH"}},
    };
    for (const auto& c : cases) {
        view->setFilterText(c.filter);
        EXPECT_EQ(codes(view->read(nullptr, 10, true)), c.codes) << c.filter;
        // A page at a time, either way: every row once.
        for (bool forward : {true, false}) {
            std::vector<ViewRow> rows = view->read(nullptr, 1, forward);
            for (std::vector<ViewRow> page = rows; !page.empty();) {
                page = view->read(&rows.back(), 1, forward);
                rows.insert(rows.end(), page.begin(), page.end());
            }
            std::vector<std::string> expected = c.codes;
            if (!forward) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(codes(rows), expected) << c.filter << (forward ? " forward" : " backward");
        }
    }
    // The file itself reads every record again once the view is done.
    file->set(0);
    int records = 0;
    while (file->next() == 0) ++records;
    EXPECT_EQ(records, 5);
    // Only exact comparisons go to the file.
    storage::FieldCondition textOrder;
    textOrder.op = storage::FieldCondition::Op::Less;
    textOrder.isText = true;
    textOrder.text = "B";
    EXPECT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(textOrder)),
              storage::NotSupported);
    storage::FieldCondition few;
    few.field = 2;
    few.op = storage::FieldCondition::Op::Less;
    few.number = 2;
    ASSERT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(few)), 0);
    file->set(0);
    std::vector<std::string> found;
    while (file->next() == 0) found.push_back(ViewFile::fieldText(colourFields[0], file->record()));
    EXPECT_EQ(found, (std::vector<std::string>{"BL", "WH"}));
    file->setCondition(nullptr);
}

// A query's "Contains" (Instring of a constant in the upper-cased field)
// goes to the file as a condition of its own: what SQLite lets through is
// exactly what the expression finds in each record, Windows-1252 letters,
// quotes and pattern signs included; forms it cannot test exactly stay
// with the view.
TEST_F(RealFile, ContainsHandedToTheFileFindsWhatInstringFinds) {
    const char* descriptions[] = {"Bergvlei", "HOOGEBERG", "ho\xC3\xAB berg", "B\xC3\xAArgie", "50%_Dun",
                                  "O'Neil",   "Red"};
    for (std::size_t i = 0; i < std::size(descriptions); ++i)
        add(std::to_string(i), rt::fromUtf8(descriptions[i]), static_cast<int>(i));
    view->setOrder({{0, false}});
    const auto contains = [](std::string_view needle) {
        return "Instring('" + rt::fromUtf8(needle) + "',Upper(C50:DESCRIPTION),1,1) <> 0";
    };
    const struct {
        std::string filter;
        bool toFile;  // whether the file tests it itself
        std::vector<std::string> codes;
    } cases[] = {
        {contains("BERG"), true, {"0", "1", "2"}},
        {contains("\xC3\x8AR"), true, {"3"}},   // "bêrg" upper-cased holds "ÊR"
        {contains("\xC3\x8B B"), true, {"2"}},  // and "hoë" "Ë B"
        {contains("berg"), true, {}},           // a lower-case constant is never in an upper-cased text
        {contains("O''N"), true, {"5"}},
        {contains("%_"), true, {"4"}},
        {contains("%"), true, {"4"}},
        {contains("EI"), true, {"0", "5"}},
        {"Instring('BERG',Upper(C50:DESCRIPTION)) > 0", true, {"0", "1", "2"}},
        {"0 < Instring('RED',Upper(C50:DESCRIPTION),1,1)", true, {"6"}},
        {contains("BERG") + " OR C50:USES = 6", true, {"0", "1", "2", "6"}},
        {contains("BERG") + " AND C50:USES > 0", true, {"1", "2"}},
        // The record's padding, another step, no upper-casing, "not in": the view tests these.
        {contains("BERG "), false, {"1", "2"}},
        {contains(""), false, {}},
        {"Instring('BERG',Upper(C50:DESCRIPTION),2,1) <> 0", false, {"0", "2"}},
        {"Instring('Berg',C50:DESCRIPTION,1,1) <> 0", false, {"0"}},
        {"Instring('BERG',Upper(C50:DESCRIPTION),1,1) = 0", false, {"3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        view->setFilterText(c.filter);
        EXPECT_EQ(codes(view->read(nullptr, 10, true)), c.codes) << c.filter;
        // The file alone, with only the part it can test.
        std::vector<unsigned char> record(colourFile.recordLength);
        expr::BindScope names;
        expr::bindRecord(colourFile, record.data());
        expr::Filter parsed(c.filter);
        ASSERT_TRUE(parsed.expression().tree()) << c.filter;
        const std::optional<storage::FieldCondition> condition =
            fieldConditionOf(*parsed.expression().tree(), *file);
        EXPECT_EQ(condition.has_value(), c.toFile) << c.filter;
        if (!condition) continue;
        ASSERT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(*condition)), 0)
            << c.filter;
        file->set(0);
        std::vector<std::string> found;
        while (file->next() == 0) found.push_back(ViewFile::fieldText(colourFields[0], file->record()));
        file->setCondition(nullptr);
        EXPECT_EQ(found, c.codes) << c.filter;
    }
    view->setFilterText("");
    // Nothing but a text field, and a constant that ends before the record's padding.
    storage::FieldCondition number;
    number.field = 2;
    number.op = storage::FieldCondition::Op::Contains;
    number.isText = true;
    number.text = "1";
    EXPECT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(number)),
              storage::NotSupported);
    storage::FieldCondition padded = number;
    padded.field = 1;
    padded.text = "RED ";
    EXPECT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(padded)),
              storage::NotSupported);
}

// MATCH of a field with a constant pattern (and its NOT) goes to the file
// as a condition of its own: the rows SQLite lets through are the rows the
// expression picks when it walks every record, whatever the case mode,
// padding, Windows-1252 letters or the number's sign.
TEST_F(RealFile, MatchHandedToTheFileGivesTheWalkedRows) {
    const std::tuple<const char*, const char*, int> records[] = {
        {"1", "Bergvlei", 37},   {"2", "HOOGEBERG", 137},          {"3", "ho\xC3\xAB berg", -37},
        {"4", " Red", 370},      {"5", "Red", 0},                  {"6", "50%_Dun*?", -370},
        {"7", "O'Neil", 3700},   {"8", "Sandveld Roan Bontberg", 7}, {"11", "Bontbergie", -1},
    };
    for (const auto& [code, description, uses] : records) add(code, rt::fromUtf8(description), uses);
    view->setOrder({{0, false}});
    enum ToFile { None, Part, Whole };
    const struct {
        const char* filter;
        ToFile toFile;
    } cases[] = {
        {"MATCH(C50:DESCRIPTION, '*berg')", Whole},
        {"MATCH(C50:DESCRIPTION, '*BERG')", Whole},
        {"MATCH(upper(C50:DESCRIPTION) , '*BERG')", Whole},  // the filter panel's no-case form
        {"MATCH(UPPER(C50:DESCRIPTION), '*berg')", Whole},    // never in an upper-cased text
        {"MATCH(upper(C50:DESCRIPTION), '*\xC3\x8B B*')", Whole},
        {"MATCH(C50:DESCRIPTION, '*\xC3\xAB*')", Whole},
        {"NOT MATCH(C50:DESCRIPTION, '*berg*')", Whole},
        {"NOT MATCH(upper(C50:DESCRIPTION), 'B*')", Whole},
        {"MATCH(C50:DESCRIPTION, 'Red')", Whole},
        {"MATCH(C50:DESCRIPTION, 'Red   ')", Whole},  // trailing blanks of the pattern do not count
        {"MATCH(C50:DESCRIPTION, ' R?d')", Whole},
        {"MATCH(C50:DESCRIPTION, '?ed')", Whole},
        {"MATCH(C50:DESCRIPTION, '*')", Whole},
        {"MATCH(C50:DESCRIPTION, '')", Whole},
        {"MATCH(C50:DESCRIPTION, 'O''*')", Whole},
        {"MATCH(C50:DESCRIPTION, '*Roan Bontberg')", Whole},  // the last letters of a full record
        {"MATCH(C50:COLOURCODE, '?')", Whole},
        {"MATCH(C50:USES, '*37')", Whole},
        {"MATCH(C50:USES, 37)", Whole},
        {"MATCH(C50:USES, '-*')", Whole},
        {"MATCH(C50:USES, '-37*')", Whole},
        {"MATCH(C50:USES, '?7')", Whole},
        {"NOT MATCH(C50:USES, '*7*')", Whole},
        {"MATCH(C50:DESCRIPTION, '*berg') OR MATCH(C50:USES, '*37')", Whole},
        {"MATCH(C50:DESCRIPTION, '*berg') AND Sub(C50:DESCRIPTION,1,1) = 'B'", Part},
        // An OR with a term SQLite cannot test, a pattern that is no constant: the view tests them.
        {"MATCH(C50:DESCRIPTION, '*berg') OR Sub(C50:DESCRIPTION,1,1) = 'R'", None},
        {"MATCH(C50:DESCRIPTION, C50:COLOURCODE)", None},
        {"MATCH(Sub(C50:DESCRIPTION,1,3), 'Red')", None},
    };
    std::vector<unsigned char> record(colourFile.recordLength);
    expr::BindScope names;
    expr::bindRecord(colourFile, record.data());
    const auto readAll = [&](expr::Filter* filter) {
        std::vector<std::string> out;
        file->set(0);
        while (file->next() == 0) {
            std::memcpy(record.data(), file->record(), record.size());
            if (!filter || filter->passes()) out.push_back(ViewFile::fieldText(colourFields[0], file->record()));
        }
        return out;
    };
    for (const auto& c : cases) {
        const std::string filter = rt::fromUtf8(c.filter);
        expr::Filter parsed(filter);
        ASSERT_TRUE(parsed.expression().tree()) << c.filter;
        const std::vector<std::string> walked = readAll(&parsed);
        const std::optional<storage::FieldCondition> condition =
            fieldConditionOf(*parsed.expression().tree(), *file);
        EXPECT_EQ(condition.has_value(), c.toFile != None) << c.filter;
        view->setFilterText(filter);
        std::vector<std::string> shown = codes(view->read(nullptr, 20, true));
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = walked;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.filter;
        if (!condition) continue;
        ASSERT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(*condition)), 0) << c.filter;
        const std::vector<std::string> found = readAll(c.toFile == Whole ? nullptr : &parsed);
        file->setCondition(nullptr);
        EXPECT_EQ(found, walked) << c.filter;
    }
    view->setFilterText("");
    // A pattern is text; a real field is not tested by the file.
    storage::FieldCondition number;
    number.field = 2;
    number.op = storage::FieldCondition::Op::Match;
    EXPECT_EQ(file->setCondition(std::make_shared<const storage::FieldCondition>(number)), storage::NotSupported);
}

TEST_F(RealFile, RangesKeepToTheLeadingKeyValues) {
    for (auto [code, description] : {std::pair{"A1", "Red"}, {"A2", "Red"}, {"A3", "Dun"}, {"B1", "Red"}, {"B2", "Ash"}})
        add(code, description);
    for (bool shownOnly : {false, true}) {
        view->setShownFieldsOnly(shownOnly);
        view->setOrder({{1, false}});
        view->setRange({"red"});
        EXPECT_EQ(codes(view->read(nullptr, 10, true)), (std::vector<std::string>{"A1", "A2", "B1"}));
        EXPECT_EQ(codes(view->read(nullptr, 10, false)), (std::vector<std::string>{"B1", "A2", "A1"}));
        // Sorted by another column (a heading), the range stays on its own field.
        view->setOrder({{0, true}});
        EXPECT_EQ(codes(view->read(nullptr, 10, true)), (std::vector<std::string>{"B1", "A2", "A1"}));
        EXPECT_EQ(codes(view->locate("a2", 10)), (std::vector<std::string>{"A2", "A1"}));
        view->setRange({"ash"});
        EXPECT_EQ(codes(view->read(nullptr, 10, true)), std::vector<std::string>{"B2"});
        view->setRange({});
        EXPECT_EQ(view->read(nullptr, 10, true).size(), 5u);
    }
}

namespace {
// Tags: a code compared as written (its key is not without case), a number,
// and a name keyed without case from high to low.
inline constexpr storage::FieldDeclaration tagFields[] = {
    {.label = "T01:CODE", .type = storage::FieldType::String, .offset = 0, .size = 4},
    {.label = "T01:NUMBER", .type = storage::FieldType::Short, .offset = 4, .size = 2},
    {.label = "T01:NAME", .type = storage::FieldType::String, .offset = 6, .size = 8},
};
inline constexpr storage::KeyComponent tagByCode[] = {{0, false}};
inline constexpr storage::KeyComponent tagByNumberCode[] = {{1, false}, {0, false}};
inline constexpr storage::KeyComponent tagByName[] = {{2, true}};
inline constexpr storage::KeyDeclaration tagKeys[] = {
    {.label = "T01:CODEKEY", .components = tagByCode},
    {.label = "T01:NUMBERKEY", .components = tagByNumberCode},
    {.label = "T01:NAMEKEY", .flags = kf::noCase, .components = tagByName},
};
inline constexpr storage::FileDeclaration tagFile = {
    .label = "ZTT01", .prefix = "T01", .physicalName = "ZtT01", .flags = storage::file_flags::create,
    .recordLength = 14, .fields = tagFields, .keys = tagKeys};

struct TagFile : RealFile {
    storage::KeyedFile tags{tagFile};
    TagFile() {
        EXPECT_EQ(tags.create(), 0);
        EXPECT_EQ(tags.open(), 0);
        for (auto [code, number, name] : {std::tuple{"ab", "1", "Red"}, {"AB", "1", "red"}, {"ab", "2", "RED"},
                                          {"aB", "3", "Dun"}, {"ab", "3", "red"}, {"b", "3", "Ash"},
                                          {"ab", "-4", "Red"}, {"abc", "3", "red"}, {"ab", "5", "Dun"}}) {
            tags.clearRecord();
            ViewFile::setFieldText(tagFields[0], tags.record(), code);
            ViewFile::setFieldText(tagFields[1], tags.record(), number);
            ViewFile::setFieldText(tagFields[2], tags.record(), name);
            EXPECT_EQ(tags.add(), 0);
        }
    }
    static std::vector<std::string> shown(const std::vector<ViewRow>& rows) {
        std::vector<std::string> out;
        for (const ViewRow& r : rows) out.push_back(r.fields[0] + "/" + r.fields[1] + "/" + r.fields[2]);
        return out;
    }
    // Every row a page of one at a time, from the start or the end.
    static std::vector<std::string> paged(ViewFile& view, bool forward) {
        std::vector<ViewRow> rows = view.read(nullptr, 1, forward);
        for (std::vector<ViewRow> page = rows; !page.empty();) {
            page = view.read(&rows.back(), 1, forward);
            rows.insert(rows.end(), page.begin(), page.end());
        }
        if (!forward) std::reverse(rows.begin(), rows.end());
        return shown(rows);
    }
};
}  // namespace

// A filter holding the order key's leading field equal to a constant reads
// that part of the key alone, and shows the rows the same filter shows when
// the view walks the file testing every record: the constant as the filter
// compares it (text as written, numbers exactly), whatever the key's case rule.
TEST_F(TagFile, AFiltersEqualityOnTheKeysFirstFieldReadsThatPartOfTheKeyAndShowsTheWalkedRows) {
    ViewFile view(tags, {0, 1, 2});
    const SortOrder byCode{{0, false}}, byCodeTurned{{0, true}}, byNumber{{1, false}, {0, false}},
        byName{{2, true}}, byNumberAndName{{1, false}, {2, false}};
    const struct {
        SortOrder order;
        const char* filter;
        std::vector<std::string> range;
    } cases[] = {
        {byCode, "T01:CODE = 'ab'", {"ab"}},
        {byCode, "'ab' = T01:CODE", {"ab"}},
        {byCode, "T01:CODE = 'AB' AND T01:NUMBER > 0", {"AB"}},
        {byCode, "T01:NUMBER < 3 AND (T01:CODE = 'ab' AND T01:NAME <> 'RED')", {"ab"}},
        {byCodeTurned, "T01:CODE = 'ab'", {"ab"}},
        {byCode, "T01:CODE = 'ab  '", {"ab"}},  // trailing blanks count for nothing
        {byCode, "T01:CODE = 'abcde'", {}},     // longer than the field: no record holds it
        {byCode, "T01:CODE = 'ab' OR T01:NUMBER = 3", {}},
        {byCode, "NOT T01:CODE = 'ab'", {}},
        {byCode, "UPPER(T01:CODE) = 'AB'", {}},
        {byNumber, "T01:NUMBER = 3", {"3"}},
        {byNumber, "T01:NUMBER = 3 AND T01:CODE = 'ab'", {"3", "ab"}},
        {byNumber, "T01:CODE = 'ab'", {}},      // not the key's first field
        {byNumber, "T01:NUMBER = '3'", {}},     // text against a number: the filter's own rules
        {byNumber, "T01:NUMBER = -4", {}},      // a negative constant is a calculation
        {byNumber, "T01:NUMBER = 70000", {}},   // beyond a SHORT
        {byName, "T01:NAME = 'red'", {"red"}},  // the key finds "Red" and "RED" too; the filter does not
        {byNumberAndName, "T01:NUMBER = 3", {}},  // an order no key gives
    };
    for (const auto& c : cases) {
        view.setOrder(c.order);
        view.setFilterText("(" + std::string(c.filter) + ") OR 0");
        ASSERT_TRUE(view.readRange().empty()) << c.filter;
        const std::vector<std::string> walked = shown(view.read(nullptr, 20, true));
        view.setFilterText(c.filter);
        EXPECT_EQ(view.readRange(), c.range) << c.filter;
        EXPECT_EQ(shown(view.read(nullptr, 20, true)), walked) << c.filter;
        EXPECT_EQ(paged(view, true), walked) << c.filter;
        EXPECT_EQ(paged(view, false), walked) << c.filter;
    }
}

// The file keeps a range when a view goes back to one of its rows: a view
// whose filter changed, or another view of the file, reads on from its row
// in the whole order again, not inside the range given before.
TEST_F(TagFile, ReadingOnFromARowLeavesARangeTheViewNoLongerWantsOrNeverGave) {
    ViewFile view(tags, {0, 1, 2}), other(tags, {0, 1, 2});
    view.setOrder({{1, false}, {0, false}});
    other.setOrder({{1, false}, {0, false}});
    const std::vector<ViewRow> before = other.read(nullptr, 20, true);
    ASSERT_EQ(before.size(), 9u);
    view.setFilterText("T01:NUMBER = 3");
    const std::vector<ViewRow> threes = view.read(nullptr, 2, true);
    ASSERT_EQ(shown(threes), (std::vector<std::string>{"aB/3/Dun", "ab/3/red"}));
    EXPECT_EQ(shown(view.read(&threes.back(), 5, true)), (std::vector<std::string>{"abc/3/red", "b/3/Ash"}));
    // Another view, back at a row of its own inside that range.
    EXPECT_EQ(shown(other.read(&before[5], 5, true)), (std::vector<std::string>{"abc/3/red", "b/3/Ash", "ab/5/Dun"}));
    EXPECT_EQ(shown(other.read(&before[4], 2, false)), (std::vector<std::string>{"ab/2/RED", "ab/1/Red"}));
    // The same view with its filter gone.
    view.read(nullptr, 2, true);
    view.setFilterText("");
    EXPECT_EQ(shown(view.read(&threes.front(), 2, false)), (std::vector<std::string>{"ab/2/RED", "ab/1/Red"}));
    EXPECT_EQ(view.read(&threes.front(), 20, true, true).size(), 5u);
}

namespace {
// Phase records by group code, index high to low.
inline constexpr storage::FieldDeclaration phaseFields[] = {
    {.label = "P10:GROUPCODE", .type = storage::FieldType::String, .offset = 0, .size = 3},
    {.label = "P10:PHASEINDEX", .type = storage::FieldType::Short, .offset = 3, .size = 2},
    {.label = "P10:ANIMALCODE", .type = storage::FieldType::String, .offset = 5, .size = 6},
};
inline constexpr storage::KeyComponent byGroupIndex[] = {{0, false}, {1, true}};
inline constexpr storage::KeyDeclaration phaseKeys[] = {
    {.label = "P10:KEYGROUPCODEINDEX", .flags = kf::noCase, .components = byGroupIndex}};
inline constexpr storage::FileDeclaration phaseFile = {
    .label = "ZTP10", .prefix = "P10", .physicalName = "ZtP10", .flags = storage::file_flags::create,
    .recordLength = 11, .fields = phaseFields, .keys = phaseKeys};
}  // namespace

// A range or a locator on the leading part of a key whose next component is
// descending starts at that component's highest value, not at 0.
TEST_F(RealFile, ARangeOrLocatorBeforeADescendingComponentFindsAllOfItsRecords) {
    storage::KeyedFile phases(phaseFile);
    ASSERT_EQ(phases.create(), 0);
    ASSERT_EQ(phases.open(), 0);
    for (auto [group, index, code] : {std::tuple{"A", "120", "A120"}, {"B", "95", "B95"}, {"B", "0", "B0"},
                                      {"B", "110", "B110"}, {"B", "-3", "Bm3"}, {"C", "100", "C100"}}) {
        phases.clearRecord();
        ViewFile::setFieldText(phaseFields[0], phases.record(), group);
        ViewFile::setFieldText(phaseFields[1], phases.record(), index);
        ViewFile::setFieldText(phaseFields[2], phases.record(), code);
        ASSERT_EQ(phases.add(), 0);
    }
    ViewFile byGroup(phases, {0, 1, 2});
    byGroup.setOrder({{0, false}, {1, true}});
    ASSERT_FALSE(byGroup.temporaryOrder());
    const auto codes = [](const std::vector<ViewRow>& rows) {
        std::vector<std::string> out;
        for (const ViewRow& r : rows) out.push_back(r.fields[2]);
        return out;
    };
    byGroup.setRange({"b"});
    EXPECT_EQ(codes(byGroup.read(nullptr, 10, true)), (std::vector<std::string>{"B110", "B95", "B0", "Bm3"}));
    EXPECT_EQ(codes(byGroup.read(nullptr, 10, false)), (std::vector<std::string>{"Bm3", "B0", "B95", "B110"}));
    const std::vector<ViewRow> first = byGroup.read(nullptr, 2, true);
    EXPECT_EQ(codes(byGroup.read(&first.back(), 10, true)), (std::vector<std::string>{"B0", "Bm3"}));
    byGroup.setRange({});
    EXPECT_EQ(codes(byGroup.locate("B", 3)), (std::vector<std::string>{"B110", "B95", "B0"}));
}

namespace {
inline constexpr storage::FieldDeclaration animalFields[] = {
    {.label = "C10:ANIMALCODE", .type = storage::FieldType::String, .offset = 0, .size = 6},
    {.label = "C10:COLOUR", .type = storage::FieldType::String, .offset = 6, .size = 3},
};
inline constexpr storage::KeyComponent byAnimalCode[] = {{0, false}};
inline constexpr storage::KeyDeclaration animalKeys[] = {
    {.label = "C10:ANIMALCODEKEY", .flags = kf::primary | kf::noCase, .components = byAnimalCode}};
inline constexpr storage::FileDeclaration animalFile = {
    .label = "ZTC10", .prefix = "C10", .physicalName = "ZtC10", .flags = storage::file_flags::create,
    .recordLength = 9, .fields = animalFields, .keys = animalKeys};
}  // namespace

TEST_F(RealFile, JoinsBringRelatedFieldsOrClearThem) {
    add("BL", "Black", 1);
    add("RD", "Red", 2);
    storage::KeyedFile animals(animalFile);
    ASSERT_EQ(animals.create(), 0);
    ASSERT_EQ(animals.open(), 0);
    for (auto [code, colour] : {std::pair{"A1", "RD"}, {"A2", "XX"}, {"A3", "BL"}}) {
        animals.clearRecord();
        ViewFile::setFieldText(animalFields[0], animals.record(), code);
        ViewFile::setFieldText(animalFields[1], animals.record(), colour);
        ASSERT_EQ(animals.add(), 0);
    }
    ViewFile animalView(animals, {0, 1});
    animalView.setOrder({{0, false}});
    for (bool inner : {false, true}) {
        ViewJoin joined(animalView);
        joined.addJoin({.file = file.get(), .key = 0, .link = {{1, 0}}, .fields = {1, 2}, .inner = inner});
        std::vector<std::string> shown;
        for (const ViewRow& row : joined.read(nullptr, 10, true)) shown.push_back(row.fields[0] + ":" + row.fields[2]);
        if (inner) EXPECT_EQ(shown, (std::vector<std::string>{"A1:Red", "A3:Black"}));
        else EXPECT_EQ(shown, (std::vector<std::string>{"A1:Red", "A2:", "A3:Black"}));
        // Loading a row loads the related record too, or clears it.
        const auto rows = joined.read(nullptr, 10, true);
        joined.load(rows.back());
        EXPECT_EQ(ViewFile::fieldText(colourFields[1], file->record()), "Black");
        EXPECT_EQ(ViewFile::fieldText(animalFields[0], animals.record()), "A3");
        if (!inner) {
            joined.load(rows[1]);
            EXPECT_EQ(ViewFile::fieldText(colourFields[1], file->record()), "");
        }
        EXPECT_EQ(joined.read(&rows.front(), 10, true).size(), inner ? 1u : 2u);
    }

    // Filters name the related file's fields beside the primary's.
    ViewJoin joined(animalView);
    joined.addJoin({.file = file.get(), .key = 0, .link = {{1, 0}}, .fields = {1, 2}});
    joined.setFilterText("C50:USES >= 1 AND C10:ANIMALCODE <> 'A1'");
    std::vector<std::string> shown;
    for (const ViewRow& row : joined.read(nullptr, 10, true)) shown.push_back(row.fields[0]);
    EXPECT_EQ(shown, std::vector<std::string>{"A3"});
    EXPECT_EQ(ViewFile::fieldText(animalFields[0], animals.record()), "A3");  // the buffers as they were
    joined.setFilterText("C50:DESCRIPTION = ''");  // the outer join's cleared fields
    EXPECT_EQ(joined.read(nullptr, 10, true).size(), 1u);
    joined.setFilterText("C99:NOTHING = 1");
    EXPECT_TRUE(joined.read(nullptr, 10, true).empty());
    EXPECT_FALSE(joined.filterError().empty());
    EXPECT_FALSE(joined.canOrder({{2, false}}));  // a related field: the primary cannot order by it
    EXPECT_TRUE(joined.canOrder({{1, false}}));

    // A list over the joined view refuses a heading it cannot sort by, and says so.
    joined.setFilterText("");
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    host.start([&] {
        colours::CodeTable w(joined, DeleteMode::Confirmed, true);
        w.b().AddColumn({2, false});
        w.Run();
    });
    Window& w = host.window("Animal Colour Files");
    host.header(w, "?Browse:1", 3);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.text, "This list cannot be sorted by that column.");
    EXPECT_EQ(host.rows(w, "?Browse:1").size(), 3u);
    host.header(w, "?Browse:1", 1);  // the animal code: still sortable
    EXPECT_EQ(messages.shown().size(), 1u);
    host.close(w);
    rt::setMessageHost(nullptr);
}
