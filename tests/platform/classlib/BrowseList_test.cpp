// Browse lists through the headless host: a code-table window (maintenance,
// select and view modes, edit in place, deletes, locators, header sort) and a
// list with an update form.
#include <gtest/gtest.h>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewTable.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Message.h"

using namespace classlib;

namespace {

struct ColourRecord {
    rt::FixedString<3> code;
    rt::FixedString<25> description;
};

// The file and its record buffer, shared by the windows of one thread.
struct ColourFile {
    ColourRecord record;
    ViewTable table{{UseBinding::of(record.code), UseBinding::of(record.description)}};
    ColourFile() {
        table.addUniqueKey({0}, "C50:COLOURCODEKEY");
        for (auto [code, description] : {std::pair{"BL", "Black"}, {"RD", "Red"}, {"DU", "Dun"}, {"WH", "White"},
                                          {"BR", "Brown"}, {"YE", "Yellow"}})
            table.append({code, description});
    }
};

class CodeTable : public WindowManager {
public:
    CodeTable(ColourFile& file, DeleteMode deleting, bool headerSort)
        : WindowManager("Colours", "Animal Colour Files") {
        sheet = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "&Code", sheet);
        window.add(ControlType::Tab, "?Tab:2", "&Description", sheet);
        list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "12L(2)|M~Cd~@s3@100L(2)|M~Description~@s25@");
        const int select = window.add(ControlType::Button, "?Select", "&Select");
        const int insert = window.add(ControlType::Button, "?Insert", "&Insert");
        const int change = window.add(ControlType::Button, "?Change", "&Edit");
        const int remove = window.add(ControlType::Button, "?Delete", "&Delete");
        const int close = window.add(ControlType::Button, "?Close", "&Close");
        SetCloseControl(close);
        browse = std::make_unique<BrowseList>(*this, list, file.table);
        b().AddColumn({0, true, true, false});
        b().AddColumn({1, true, false, false});
        b().AddSortOrder({{0, false}});
        b().AddSortOrder({{1, false}});
        b().SetSheet(sheet);
        b().SetButtons(insert, change, remove, select);
        b().Deleting = deleting;
        b().HeaderSort = headerSort;
        b().PageSize = 4;
        b().ConfirmDelete = [] {
            return rt::message("Delete this code?", "Delete", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo) ==
                   rt::ButtonYes;
        };
    }
    BrowseList& b() { return *browse; }
    int sheet = 0, list = 0;
    std::unique_ptr<BrowseList> browse;  // built once the list control exists
};

struct Fixture : ::testing::Test {
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    ColourFile file;
    CodeTable* window = nullptr;
    int response = -1;

    Fixture() { rt::setMessageHost(&messages); }
    ~Fixture() override { rt::setMessageHost(nullptr); }

    Window& open(int request, DeleteMode deleting = DeleteMode::Confirmed, bool headerSort = true) {
        host.start([this, request, deleting, headerSort] {
            GlobalRequest() = request;
            CodeTable w(file, deleting, headerSort);
            window = &w;
            w.Run();
            response = GlobalResponse();
            window = nullptr;
        });
        return host.window("Animal Colour Files");
    }
    std::vector<std::string> codes(Window& w) {
        std::vector<std::string> out;
        for (const auto& row : host.rows(w, "?Browse:1")) out.push_back(row[0]);
        return out;
    }
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        file.table.setOrder({{0, false}});
        for (const ViewRow& row : file.table.read(nullptr, 100, true)) out.push_back(row.fields[0] + "=" + row.fields[1]);
        return out;
    }
};

}  // namespace

using CodeTableWindow = Fixture;

TEST_F(CodeTableWindow, ListsAPageInTabOrderAndLocatesByTyping) {
    Window& w = open(RequestNone);
    EXPECT_EQ(codes(w), (std::vector<std::string>{"BL", "BR", "DU", "RD"}));
    EXPECT_FALSE(host.visible(w, "?Select"));
    host.key(w, Key::PgDn);
    EXPECT_EQ(codes(w), (std::vector<std::string>{"DU", "RD", "WH", "YE"}));  // the last page is full
    EXPECT_EQ(host.selection(w, "?Browse:1"), 4);
    host.keys(w, "r");
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "RD");
    EXPECT_EQ(file.record.code.clipped(), "RD");  // the highlighted row is in the buffer
    host.keys(w, "x");  // "RX" follows every code: the end
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "WH");
    host.tab(w, "?CurrentTab", 2);  // description order, the locator starts again
    EXPECT_EQ(window->b().LocatorText(), "");
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Black");
    host.keys(w, "du");
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[1], "Dun");
    host.press(w, "?Close");
    EXPECT_EQ(response, RequestCompleted);
}

TEST_F(CodeTableWindow, HeaderSortReplacesTheOrderUntilTheTabChanges) {
    Window& w = open(RequestNone);
    host.header(w, "?Browse:1", 2);
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Black");
    EXPECT_EQ(host.rows(w, "?Browse:1")[1][1], "Brown");
    host.keys(w, "w");  // the locator works on the sorted column
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[1], "White");
    host.header(w, "?Browse:1", 2);  // a second click turns it round
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Yellow");
    host.tab(w, "?CurrentTab", 1);
    EXPECT_EQ(window->b().HeaderColumn(), 0);
    host.key(w, Key::CtrlHome);
    EXPECT_EQ(codes(w)[0], "BL");
    host.close(w);
}

TEST_F(CodeTableWindow, EditsInPlaceWithTheFamilysKeys) {
    Window& w = open(RequestNone);
    // Insert, type a code (capitals), Tab, a description, Tab past the last column saves.
    host.press(w, "?Insert");
    ASSERT_TRUE(window->b().Editing());
    EXPECT_EQ(window->b().EditColumn(), 1);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 2);  // below the highlighted row
    host.type(w, "?EditInPlace", "gr");
    host.key(w, Key::Tab);
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.key(w, Key::ShiftTab);
    EXPECT_EQ(window->b().EditColumn(), 1);
    host.key(w, Key::ShiftTab);  // stays in the first column
    EXPECT_EQ(window->b().EditColumn(), 1);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Grey");
    host.key(w, Key::Tab);
    EXPECT_FALSE(window->b().Editing());
    EXPECT_EQ(stored()[3], "GR=Grey");
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "GR");

    // Insert then Esc, and Insert left without a value: nothing written.
    host.press(w, "?Insert");
    host.key(w, Key::Esc);
    host.press(w, "?Insert");
    host.key(w, Key::Enter);
    EXPECT_EQ(stored().size(), 7u);
    EXPECT_FALSE(window->b().Editing());

    // A code that exists (other case) is refused; the row stays in editing; Esc gives up.
    host.press(w, "?Insert");
    host.type(w, "?EditInPlace", "bl");
    host.key(w, Key::Enter);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Duplicate Key Error");
    EXPECT_TRUE(window->b().Editing());
    host.key(w, Key::Esc);
    EXPECT_EQ(stored().size(), 7u);

    // Change the highlighted row: Esc restores it, Down saves and goes on in the same column.
    host.key(w, Key::CtrlHome);
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Jet");
    host.key(w, Key::Esc);
    EXPECT_EQ(host.rows(w, "?Browse:1")[0][1], "Black");
    host.key(w, Key::CtrlEnter);
    host.key(w, Key::Tab);
    host.type(w, "?EditInPlace", "Jet");
    host.key(w, Key::Down);
    EXPECT_EQ(stored()[0], "BL=Jet");
    ASSERT_TRUE(window->b().Editing());
    EXPECT_EQ(window->b().EditColumn(), 2);
    EXPECT_EQ(host.selection(w, "?Browse:1"), 2);
    // An unchanged row is not written; Enter ends.
    host.key(w, Key::Enter);
    EXPECT_FALSE(window->b().Editing());
    // A double-click edits at the clicked column; closing the window saves the row.
    host.doubleClick(w, "?Browse:1", 1, 2);
    EXPECT_EQ(window->b().EditColumn(), 2);
    host.type(w, "?EditInPlace", "Coal");
    host.close(w);
    EXPECT_EQ(stored()[0], "BL=Coal");
    EXPECT_EQ(host.openCount(), 0u);
}

TEST_F(CodeTableWindow, ConfirmedDeleteAsksTwiceAndImmediateDeleteAtOnce) {
    Window& w = open(RequestNone);
    messages.answer("Yes");
    messages.answer("No");  // the second question keeps the record
    host.press(w, "?Delete");
    EXPECT_EQ(stored().size(), 6u);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].box.caption, "Confirm Delete");
    messages.answer("Yes");
    messages.answer("Yes");
    host.focus(w, "?Browse:1");
    host.key(w, Key::Delete);
    EXPECT_EQ(stored().size(), 5u);
    EXPECT_EQ(codes(w)[0], "BR");
    host.close(w);

    Window& w2 = open(RequestNone, DeleteMode::Immediate);
    messages.clear();
    host.press(w2, "?Delete");
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_TRUE(messages.shown().empty());
    while (!codes(w2).empty()) host.press(w2, "?Delete");
    EXPECT_FALSE(host.enabled(w2, "?Change"));  // an empty list offers only Insert
    EXPECT_FALSE(host.enabled(w2, "?Delete"));
    host.press(w2, "?Insert");  // a first row
    host.type(w2, "?EditInPlace", "NW");
    host.key(w2, Key::Enter);
    EXPECT_EQ(stored(), std::vector<std::string>{"NW="});
    EXPECT_TRUE(host.enabled(w2, "?Change"));
    host.close(w2);
}

TEST_F(CodeTableWindow, SelectModeHandsBackTheRowOrTheCallersBufferUntouched) {
    file.record.code = "ZZ";
    file.record.description = "caller's";
    Window& w = open(SelectRecord);
    EXPECT_TRUE(host.visible(w, "?Select"));
    EXPECT_EQ(w.defaultButton(), w.find("?Select"));
    host.key(w, Key::PgDn);  // scrolled through other rows, then Close
    host.press(w, "?Close");
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(file.record.code.clipped(), "ZZ");
    EXPECT_EQ(file.record.description.clipped(), "caller's");

    Window& w2 = open(SelectRecord);
    host.doubleClick(w2, "?Browse:1", 3);
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(file.record.code.clipped(), "DU");

    Window& w3 = open(SelectRecord);
    host.pick(w3, "?Browse:1", 2);
    host.key(w3, Key::Enter);  // Select is the default button
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(file.record.code.clipped(), "BR");
}

TEST_F(CodeTableWindow, ViewModeChangesNothing) {
    Window& w = open(ViewRecord);
    EXPECT_FALSE(host.visible(w, "?Insert"));
    EXPECT_FALSE(host.visible(w, "?Select"));
    host.key(w, Key::Insert);
    host.key(w, Key::Delete);
    host.doubleClick(w, "?Browse:1", 1);
    EXPECT_FALSE(window->b().Editing());
    EXPECT_EQ(stored().size(), 6u);
    host.press(w, "?Close");
    EXPECT_EQ(response, RequestCompleted);
}

// ---- a list with an update form ---------------------------------------------------------

namespace {

class ColourForm : public WindowManager {
public:
    ColourForm(ColourFile& file) : WindowManager("UpdateColour", "Update Colour"), file_(file) {
        code = window.add(ControlType::Entry, "?C50:COLOURCODE");
        window.setUse(code, UseBinding::of(file.record.code));
        window[code].upper = true;
        description = window.add(ControlType::Entry, "?C50:DESCRIPTION");
        window.setUse(description, UseBinding::of(file.record.description));
        SetOkControl(window.add(ControlType::Button, "?OK", "&OK"));
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "&Cancel"));
        next = window.add(ControlType::Button, "?Next", "&Next");
        previous = window.add(ControlType::Button, "?Previous", "&Previous");
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        if (Request == ViewRecord)
            for (int id : {code, description}) window.setReadOnly(id);
        window.display();
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() == next || window.field() == previous) {
            VCRRequest() = window.field() == next ? Vcr::Forward : Vcr::Backward;
            CloseWith(RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }
    Level TakeCompleted() override {
        if (Request == ViewRecord) return WindowManager::TakeCompleted();
        Update();
        const int result = Request == InsertRecord ? file_.table.add() : file_.table.put();
        if (result) return Level::Notify;
        return WindowManager::TakeCompleted();
    }
    ColourFile& file_;
    int code, description, next, previous;
};

}  // namespace

using ListWithForm = Fixture;

TEST_F(ListWithForm, OpensItsUpdateFormAndFollowsNextPrevious) {
    std::vector<std::string> formRecords;
    host.start([this, &formRecords] {
        CodeTable w(file, DeleteMode::ByForm, false);
        w.b().UpdateProcedure = 1;
        w.AddUpdateProcedure([this, &formRecords] {
            ColourForm form(file);
            formRecords.push_back(file.record.code.clipped());
            form.Run();
        });
        window = &w;
        w.Run();
    });
    Window& list = host.window("Animal Colour Files");
    host.press(list, "?Change");
    Window& form = host.window("Update Colour");
    EXPECT_EQ(host.screen(form, "?C50:COLOURCODE"), "BL");
    host.press(form, "?Next");
    host.press(host.window("Update Colour"), "?Next");
    Window& third = host.window("Update Colour");
    host.type(third, "?C50:DESCRIPTION", "Dun coloured");
    host.press(third, "?OK");
    EXPECT_EQ(formRecords, (std::vector<std::string>{"BL", "BR", "DU"}));
    EXPECT_EQ(stored()[2], "DU=Dun coloured");
    EXPECT_FALSE(host.isOpen("Update Colour"));
    EXPECT_EQ(host.row(list, "?Browse:1", host.selection(list, "?Browse:1"))[0], "DU");
    host.press(list, "?Insert");
    Window& insert = host.window("Update Colour");
    EXPECT_EQ(host.screen(insert, "?C50:COLOURCODE"), "");
    host.type(insert, "?C50:COLOURCODE", "gy");
    host.type(insert, "?C50:DESCRIPTION", "Grey");
    host.press(insert, "?OK");
    EXPECT_EQ(stored()[3], "GY=Grey");
    host.close(list);
}
