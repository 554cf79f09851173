// Lists and forms over a relation manager's view: deletes and changes keep
// the referential rules and each refusal is shown once; a change refused
// because another station changed the record shows that version, and Ctrl+H
// brings the user's own values back. A record a form adds through a view of
// its own shows once in a joined list, wherever it sorts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/storage/KeyedFile.h"

using namespace classlib;

namespace {

using storage::FieldDeclaration;
using storage::FieldType;
namespace kf = storage::key_flags;

#pragma pack(push, 1)
// The file manager uses this struct as the record buffer, so its layout must agree with
// herdFields: code at 0, name at 4, 24 bytes in all. Texts are padded with blanks and have no
// terminating zero.
struct Herd {
    char code[4];
    char name[20];
};
// Packed to the 8 bytes of the cows record: number at 0, herd at 4, as cowFields says.
struct Cow {
    std::uint32_t number;
    char herd[4];
};
#pragma pack(pop)

constexpr FieldDeclaration herdFields[] = {
    {.label = "HD:CODE", .type = FieldType::String, .offset = 0, .size = 4},
    {.label = "HD:NAME", .type = FieldType::String, .offset = 4, .size = 20},
};
constexpr storage::KeyComponent herdByCode[] = {{0, false}};
constexpr storage::KeyDeclaration herdKeys[] = {{.label = "HD:CODEKEY",
                                                 .description = "Herd Code",
                                                 .flags = kf::primary | kf::noCase,
                                                 .components = herdByCode}};
constexpr storage::FileDeclaration herds = {.label = "ZTHD",
                                            .prefix = "HD",
                                            .physicalName = "ZtHerd",
                                            .flags = storage::file_flags::create,
                                            .recordLength = 24,
                                            .fields = herdFields,
                                            .keys = herdKeys};
constexpr FieldDeclaration cowFields[] = {
    {.label = "CW:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "CW:HERD", .type = FieldType::String, .offset = 4, .size = 4},
};
constexpr storage::KeyComponent cowByNumber[] = {{0, false}};
// Herd, then number, so that one herd's cows are neighbours in number order. This suits both the
// relation and a list ranged on one herd.
constexpr storage::KeyComponent cowByHerd[] = {{1, false}, {0, false}};
// The order of this list counts: key 1, the herd key, is named by its position in HerdFiles'
// AddRelation().
constexpr storage::KeyDeclaration cowKeys[] = {
    {.label = "CW:NUMBERKEY", .flags = kf::primary | kf::autoNumber, .components = cowByNumber},
    {.label = "CW:HERDKEY", .flags = kf::noCase, .components = cowByHerd}};
constexpr storage::FileDeclaration cows = {.label = "ZTCW",
                                           .prefix = "CW",
                                           .physicalName = "ZtCow",
                                           .flags = storage::file_flags::create,
                                           .recordLength = 8,
                                           .fields = cowFields,
                                           .keys = cowKeys};

// Numbered tags whose tag text is a unique key of its own.
struct Tag {
    std::uint32_t number;
    char tag[6];
};
constexpr FieldDeclaration tagFields[] = {
    {.label = "TG:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "TG:TAG", .type = FieldType::String, .offset = 4, .size = 6},
};
constexpr storage::KeyComponent tagByNumber[] = {{0, false}};
constexpr storage::KeyComponent tagByText[] = {{1, false}};
// Two keys that must each be unique, but only the number is assigned automatically. The tag key
// ignores case, so "t1" clashes with a stored "T1" whatever number the new record gets.
constexpr storage::KeyDeclaration tagKeys[] = {
    {.label = "TG:NUMBERKEY", .flags = kf::primary | kf::autoNumber, .components = tagByNumber},
    {.label = "TG:TAGKEY",
     .description = "Tag Key",
     .flags = kf::unique | kf::noCase,
     .components = tagByText}};
constexpr storage::FileDeclaration tags = {.label = "ZTTG",
                                           .prefix = "TG",
                                           .physicalName = "ZtTag",
                                           .flags = storage::file_flags::create,
                                           .recordLength = 10,
                                           .fields = tagFields,
                                           .keys = tagKeys};

// Binds an entry to a fixed-width, blank-padded field. The pointer is kept in both functions, so
// the buffer must outlive the window that uses the binding.
UseBinding textOf(char* field, std::size_t width) {
    return UseBinding::custom(
        [field, width] {
            // Trailing blanks are dropped. For a field of blanks only, find_last_not_of() gives
            // npos, and npos + 1 wraps to 0, which yields an empty text.
            std::string s(field, width);
            return s.substr(0, s.find_last_not_of(' ') + 1);
        },
        [field, width](std::string_view text) {
            // Blanks first, then at most `width` characters: "H9" in a field of 4 becomes "H9  ",
            // and a longer text is cut. Without the fill the end of a longer old value would
            // remain.
            std::memset(field, ' ', width);
            std::memcpy(field, text.data(), std::min(width, text.size()));
            return true;
        });
}

// The herd files of one logical thread, herds related to their cows:
// a changed code is carried into the cows, a herd with cows cannot go.
struct HerdFiles {
    // The file managers are given the addresses of these two buffers, so a HerdFiles object has to
    // stay where it is while they are in use.
    Herd herd{};
    Cow cow{};
    FileManager herdFile, cowFile;
    RelationManager herdRelate, cowRelate;
    explicit HerdFiles(rt::ErrorClass& errors) {
        // File managers first, then the relation managers over them, and the links last, since
        // each step takes the objects set up before it.
        herdFile.Init(&herds, &herd, "ZtHerd", &errors);
        cowFile.Init(&cows, &cow, "ZtCow", &errors);
        herdRelate.Init(herdFile);
        cowRelate.Init(cowFile);
        // The 1 picks the cows' herd key, and {0, 1} pairs field 0 of the herd, its code, with
        // field 1 of the cow.
        herdRelate.AddRelation(cowRelate, Rule::Cascade, Rule::Restrict, 1, {{0, 1}});
        // The way back from cow to herd, with no rules of its own.
        cowRelate.AddRelation(herdRelate);
    }
    ~HerdFiles() {
        herdFile.Kill();
        cowFile.Kill();
    }
};

// The entries are bound straight to files.herd, the buffer that the view loads and writes, so
// typing changes the record in place. Both arguments must outlive the form.
class UpdateHerd : public FormManager {
  public:
    UpdateHerd(HerdFiles& files, ViewSource& view) : FormManager("UpdateHerd", "Update Herd", view) {
        window.setUse(window.add(ControlType::Entry, "?HD:CODE"), textOf(files.herd.code, 4));
        window.setUse(window.add(ControlType::Entry, "?HD:NAME"), textOf(files.herd.name, 20));
        SetOkControl(window.add(ControlType::Button, "?OK", "&OK"));
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "&Cancel"));
        SetDittoControl(window.add(ControlType::Button, "?Ditto", "&Ditto"));
    }
};

class HerdList : public WindowManager {
  public:
    HerdList(HerdFiles& files, ViewSource& view) : WindowManager("Herds", "Herd Files") {
        const int list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "16L(2)|M~Code~@s4@80L(2)|M~Name~@s20@");
        const int insert = window.add(ControlType::Button, "?Insert", "&Insert");
        const int change = window.add(ControlType::Button, "?Change", "&Edit");
        const int remove = window.add(ControlType::Button, "?Delete", "&Delete");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
        browse = std::make_unique<BrowseList>(*this, list, view);
        // Column numbers are positions in the view's field list, which open() gives as code and
        // name, in the order of the format text above.
        browse->AddColumn({0});
        browse->AddColumn({1});
        browse->AddSortOrder({{0, false}});
        browse->SetButtons(insert, change, remove);
        // Update procedures are numbered from 1, so this names the one added on the next line.
        // That procedure holds `files` and `view` by reference, and both must last until Run()
        // returns.
        browse->UpdateProcedure = 1;
        AddUpdateProcedure([&files, &view] { UpdateHerd(files, view).Run(); });
    }
    std::unique_ptr<BrowseList> browse;
};

// Each test gets a folder, files and message host of its own. The host is declared last, so it is
// destroyed before the messages and errors that its threads use.
struct RelationList : ::testing::Test {
    std::filesystem::path folder, previous = rt::currentFolder();
    rt::ScriptedMessageHost messages;
    rt::ErrorClass errors;
    HeadlessHost host;

    RelationList() {
        folder = std::filesystem::temp_directory_path() /
                 ("kovantra-rmlist-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The files' physical names carry no folder, so this comes before any of them is created.
        rt::setCurrentFolder(folder);
        rt::setMessageHost(&messages);
        // Herds H1 (two cows) and H2 (none).
        storage::KeyedFile h(herds), c(cows);
        EXPECT_EQ(h.create(), 0);
        EXPECT_EQ(h.open(), 0);
        for (const char* code : {"H1", "H2"}) {
            h.clearRecord();
            ViewFile::setFieldText(herdFields[0], h.record(), code);
            ViewFile::setFieldText(herdFields[1], h.record(), std::string("Herd ") + code);
            EXPECT_EQ(h.add(), 0);
        }
        EXPECT_EQ(c.create(), 0);
        EXPECT_EQ(c.open(), 0);
        // The numbers are set by hand, so later tests can rely on cows 1 and 2 belonging to H1.
        for (int n = 1; n <= 2; ++n) {
            c.clearRecord();
            ViewFile::setFieldText(cowFields[0], c.record(), std::to_string(n));
            ViewFile::setFieldText(cowFields[1], c.record(), "H1");
            EXPECT_EQ(c.add(), 0);
        }
    }
    ~RelationList() override {
        // Lets the threads finish what is pending while the message host and the folder are still
        // there.
        host.settle();
        rt::setMessageHost(nullptr);
        rt::setCurrentFolder(previous);
        std::filesystem::remove_all(folder);
    }
    // The files, the view and the list live on the logical thread until the list's Run() returns.
    // The returned window is therefore of use only while it is open.
    Window& open() {
        host.start([this] {
            HerdFiles files(errors);
            RelationManagerView view(files.herdRelate, {0, 1});
            HerdList(files, view).Run();
        });
        return host.window("Herd Files");
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& s : messages.shown()) out.push_back(s.box.caption);
        return out;
    }
    // Reads through a file object of its own, so the result is what has been written and not what
    // a form or list holds in its buffer. Rows come in the order of the first key: herds by code,
    // cows and tags by number.
    std::vector<std::string> stored(const storage::FileDeclaration& declaration, int field) {
        storage::KeyedFile f(declaration);
        EXPECT_EQ(f.open(), 0);
        std::vector<std::string> out;
        // Starts before the first row of key 0; next() then gives 0 for each row and another value
        // at the end.
        f.set(0);
        while (f.next() == 0)
            out.push_back(
                ViewFile::fieldText(declaration.fields[static_cast<std::size_t>(field)], f.record()));
        return out;
    }
};

}  // namespace

TEST_F(RelationList, DeletesKeepTheRulesAndShowEachRefusalOnce) {
    Window& w = open();
    // The answer is lined up before the button is pressed, because the question comes up during
    // the press.
    messages.answer("Yes");
    host.press(w, "?Delete");  // H1 has cows: restricted
    EXPECT_EQ(captions(), (std::vector<std::string>{"Confirm Delete", "Referential Integrity Delete Error"}));
    EXPECT_EQ(stored(herds, 0), (std::vector<std::string>{"H1", "H2"}));
    // Cleared so that the next check counts only the messages of the second delete.
    messages.clear();
    // List rows count from 1, so this is H2, which has no cows and may go.
    host.pick(w, "?Browse:1", 2);
    messages.answer("Yes");
    host.press(w, "?Delete");
    EXPECT_EQ(captions(), std::vector<std::string>{"Confirm Delete"});
    EXPECT_EQ(stored(herds, 0), std::vector<std::string>{"H1"});
    EXPECT_EQ(host.rows(w, "?Browse:1").size(), 1u);
    host.close(w);
}

TEST_F(RelationList, AFormsChangeIsCarriedIntoTheRelatedFiles) {
    Window& w = open();
    host.press(w, "?Change");
    Window& form = host.window("Update Herd");
    host.type(form, "?HD:CODE", "H9");
    host.press(form, "?OK");
    EXPECT_TRUE(messages.shown().empty());
    // H1 became H9 and now sorts after H2, so the row has moved from first to second.
    EXPECT_EQ(stored(herds, 0), (std::vector<std::string>{"H2", "H9"}));
    // Both cows of H1 carry the new code, although the form touched only the herd.
    EXPECT_EQ(stored(cows, 1), (std::vector<std::string>{"H9", "H9"}));
    // The highlight follows the changed record to its new place instead of staying on the first
    // row.
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "H9");
    host.close(w);
}

TEST_F(RelationList, AChangeRefusedForAnotherStationsShowsTheirsAndDittoBringsOursBack) {
    Window& w = open();
    host.press(w, "?Change");
    Window& form = host.window("Update Herd");
    // Typed before the other change is written, so the form holds a version that is out of date
    // when OK is pressed.
    host.type(form, "?HD:NAME", "Mine");
    {
        // Another station changes the herd meanwhile.
        storage::KeyedFile other(herds);
        ASSERT_EQ(other.open(), 0);
        // Reads by key: the code goes into the buffer first, then get(0) looks it up in key 0. The
        // row has to be read like this before put() can change it.
        ViewFile::setFieldText(herdFields[0], other.record(), "H1");
        ASSERT_EQ(other.get(0), 0);
        ViewFile::setFieldText(herdFields[1], other.record(), "Theirs");
        ASSERT_EQ(other.put(), 0);
    }
    host.press(form, "?OK");
    ASSERT_EQ(captions(), std::vector<std::string>{"Record Was Not Updated"});
    EXPECT_NE(messages.shown()[0].box.text.find("Ctrl+H"), std::string::npos);
    ASSERT_TRUE(host.isOpen("Update Herd"));
    EXPECT_EQ(host.screen(form, "?HD:NAME"), "Theirs");
    // The focus goes to the code, yet the name comes back below, so the key restores more than the
    // field it is pressed in.
    host.focus(form, "?HD:CODE");
    host.key(form, Key::Ditto);
    EXPECT_EQ(host.screen(form, "?HD:NAME"), "Mine");
    // The same values are accepted this time, since the form has meanwhile taken in the other
    // station's version and the record has not changed again.
    host.press(form, "?OK");
    EXPECT_FALSE(host.isOpen("Update Herd"));
    EXPECT_EQ(stored(herds, 1), (std::vector<std::string>{"Mine", "Herd H2"}));
    host.close(w);
}

TEST_F(RelationList, AnInsertSeriesRefusesATakenKeyOnceAndKeepsTheEntries) {
    // Numbering the record cannot cure a clash on the other unique key: the
    // refusal is shown once (no endless "try again"), nothing is written and
    // the form keeps what was typed.
    host.start([this] {
        // The buffer, file, relation, view and form each refer to the one before, so they are
        // declared in this order and go in the reverse one.
        Tag tag{};
        FileManager file;
        file.Init(&tags, &tag, "ZtTag", &errors);
        RelationManager relate;
        relate.Init(file);
        RelationManagerView view(relate, {0, 1});
        FormManager form("UpdateTag", "Update Tag", view);
        form.window.setUse(form.window.add(ControlType::Entry, "?TG:TAG"), textOf(tag.tag, 6));
        form.SetOkControl(form.window.add(ControlType::Button, "?OK", "&OK"));
        form.SetCancelControl(form.window.add(ControlType::Button, "?Cancel", "&Cancel"));
        // Keeps the form open for another record after a successful OK, which is why "t1" can be
        // typed into the same window.
        form.InsertSeries = true;
        // Tells the form to add a record; it has to be set before Run().
        GlobalRequest() = InsertRecord;
        form.Run();
        file.Kill();
    });
    Window& form = host.window("Update Tag");
    host.type(form, "?TG:TAG", "T1");
    host.press(form, "?OK");
    // Differs from the stored T1 only in case, which the tag key ignores.
    host.type(form, "?TG:TAG", "t1");
    host.press(form, "?OK");
    ASSERT_EQ(captions(), std::vector<std::string>{"Duplicate Key Error"});
    EXPECT_NE(messages.shown()[0].box.text.find("Tag Key"), std::string::npos)
        << messages.shown()[0].box.text;
    ASSERT_TRUE(host.isOpen("Update Tag"));
    EXPECT_EQ(host.screen(form, "?TG:TAG"), "t1");
    EXPECT_EQ(stored(tags, 1), std::vector<std::string>{"T1"});
    host.type(form, "?TG:TAG", "T2");
    host.press(form, "?OK");  // the next number is still free
    // The refused attempt took no number: T1 has 1 and T2 has 2.
    EXPECT_EQ(stored(tags, 0), (std::vector<std::string>{"1", "2"}));
    host.press(form, "?Cancel");
    EXPECT_FALSE(host.isOpen("Update Tag"));
}

TEST_F(RelationList, AJoinedFilterFollowsAVariableItNames) {
    // The filter names the window's variable, read at every test of a row: a
    // new value shows on the next read, over a file view or a relation's.
    {
        // A cow for H2, so that the second filter value finds a row and not just an empty list.
        storage::KeyedFile c(cows);
        ASSERT_EQ(c.open(), 0);
        ViewFile::setFieldText(cowFields[0], c.record(), "3");
        ViewFile::setFieldText(cowFields[1], c.record(), "H2");
        ASSERT_EQ(c.add(), 0);
    }
    std::vector<std::string> seen;
    host.start([&] {
        HerdFiles files(errors);
        files.cowRelate.Open();
        files.herdRelate.Open();
        std::string herd = "H1";
        // The name is bound to a variable of this thread's body, so it is unbound again before the
        // body ends.
        expr::bind("Loc:Herd", herd);
        RelationManagerView relationView(files.cowRelate, {0, 1});
        ViewFile fileView(*files.cowFile.File(), {0, 1});
        // The same steps over both kinds of view, which have to give the same rows.
        for (ViewSource* primary : std::initializer_list<ViewSource*>{&relationView, &fileView}) {
            ViewJoin joined(*primary);
            // Row field 1, the cow's herd, is looked up in the herds' key 0. The herd's name is
            // appended after the cow's two fields, so it is field 2 in the rows read below.
            joined.addJoin({.file = files.herdFile.File(), .key = 0, .link = {{1, 0}}, .fields = {1}});
            joined.setFilterText("CW:HERD = Loc:Herd");
            // Going back to H1 at the end shows that nothing is kept from an earlier value.
            for (const char* value : {"H1", "H2", "H1"}) {
                herd = value;
                std::string numbers;
                for (const ViewRow& row : joined.read(nullptr, 10, true))
                    numbers += row.fields.at(0) + "/" + row.fields.at(2) + " ";
                // The error text is added to the row list, so a filter that fails spoils the
                // comparison instead of passing as an empty result.
                seen.push_back(numbers + joined.filterError());
            }
        }
        expr::unbind("Loc:Herd");
        files.herdRelate.Close();
        files.cowRelate.Close();
    });
    const std::vector<std::string> h1h2h1 = {"1/Herd H1 2/Herd H1 ", "3/Herd H2 ", "1/Herd H1 2/Herd H1 "};
    // Two views with three values each give six entries, the same three twice.
    std::vector<std::string> expected = h1h2h1;
    expected.insert(expected.end(), h1h2h1.begin(), h1h2h1.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(RelationList, ARecordAFormAddsThroughItsOwnViewIsListedOnceWhereverItSorts) {
    // A herd's cows joined to their herd; each new cow is added through a
    // second view of the same file (as a form does), then the list reads
    // again around the buffer: the new cow shows once, highlighted.
    {
        storage::KeyedFile c(cows);  // a cow of the other herd, after the range
        ASSERT_EQ(c.open(), 0);
        ViewFile::setFieldText(cowFields[0], c.record(), "7");
        ViewFile::setFieldText(cowFields[1], c.record(), "H2");
        ASSERT_EQ(c.add(), 0);
    }
    std::uint32_t next = 0;
    host.start([this, &next] {
        HerdFiles files(errors);
        // Here the herd is the first view field and the number the second, the reverse of the
        // record, so the join's link starts from row field 0.
        RelationManagerView cowRows(files.cowRelate, {1, 0});
        files.herdFile.UseFile();
        ViewJoin joined(cowRows);
        joined.addJoin({.file = files.herdFile.File(), .key = 0, .link = {{0, 0}}, .fields = {1}});
        WindowManager window("Cows", "Cows");
        const int list = window.window.add(ControlType::List, "?Browse:1");
        window.window.setFormat(list, "16L(2)|M~Herd~@s4@16R(2)|M~Cow~@n4@80L(2)|M~Name~@s20@");
        const int insert = window.window.add(ControlType::Button, "?Insert", "&Insert");
        window.SetCloseControl(window.window.add(ControlType::Button, "?Close", "&Close"));
        BrowseList browse(window, list, joined);
        for (int field : {0, 1, 2}) browse.AddColumn({field});
        // Herd, then number: the components of the cows' herd key, in its order.
        browse.AddSortOrder({{0, false}, {1, false}});
        browse.SetButtons(insert, 0, 0);
        browse.UpdateProcedure = 1;
        // Limits the list to H1 before it is first read, so cow 7 of H2 must not appear.
        cowRows.setRange({"H1"});
        // Four characters without a terminator, padded with blanks as the field needs; a new cow
        // thus falls inside the list's range.
        browse.PrimeRecord = [&files] { std::memcpy(files.cow.herd, "H1  ", 4); };
        // Does a form's work without a window: it fills in the number, adds through a second view
        // and reports the result, by which the list knows whether a record was added.
        window.AddUpdateProcedure([&files, &next] {
            RelationManagerView form(files.cowRelate, {0, 1});
            GlobalRequest() = 0;
            // `next` is set by the test before each press, and is captured by reference for that
            // reason.
            files.cow.number = next;
            GlobalResponse() = form.add() == 0 ? RequestCompleted : RequestCancelled;
        });
        window.Run();
    });
    Window& w = host.window("Cows");
    struct Case {
        std::uint32_t cow;
        std::vector<std::string> listed;
    } cases[] = {{9, {"1", "2", "9"}}, {5, {"1", "2", "5", "9"}}};
    // The cases build on each other. Cow 9 sorts last; cow 5 then goes between 2 and 9, so the
    // second list still holds the 9 added by the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cow);
        next = c.cow;
        host.press(w, "?Insert");
        std::vector<std::string> listed;
        for (const auto& row : host.rows(w, "?Browse:1")) listed.push_back(row.at(1));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1")).at(1), std::to_string(c.cow));
        EXPECT_EQ(host.row(w, "?Browse:1", 1).at(2), "Herd H1");
    }
    host.close(w);
}

// A row changed through the relation manager in an order no key gives (a
// heading clicked) is read on from where it stands, once.
TEST_F(RelationList, ARowChangedInAnOrderNoKeyGivesIsNotListedTwice) {
    HerdFiles files(errors);
    ASSERT_EQ(files.herdRelate.Open(), 0);
    RelationManagerView view(files.herdRelate, {0, 1});
    // By name, while the herds have a key on the code only.
    view.setOrder({{1, false}});  // by name
    const std::vector<ViewRow> rows = view.read(nullptr, 10, true);
    ASSERT_EQ(rows.size(), 2u);
    view.load(rows[1]);
    // Exactly 20 characters, the width of the field, so no part of the old name remains.
    std::memcpy(files.herd.name, "Herd H2 changed     ", 20);
    ASSERT_EQ(view.put(), 0);
    // Taken after the put, so it carries the new name and marks the place the reads below start
    // from.
    const ViewRow written = view.current();
    auto codes = [](const std::vector<ViewRow>& read) {
        std::vector<std::string> out;
        for (const ViewRow& r : read) out.push_back(r.fields.at(0));
        return out;
    };
    // Backwards from the changed row only H1 is left. H2 must not turn up again under its old
    // name.
    EXPECT_EQ(codes(view.read(&written, 5, false)), std::vector<std::string>{"H1"});
    // The last argument asks for the starting row as well, so H2 itself comes back, once.
    EXPECT_EQ(codes(view.read(&written, 5, true, true)), std::vector<std::string>{"H2"});
    files.herdRelate.Close();
}

// A view only read (a report's rows) loads every row into the file's buffer
// just as a list's view does, reading on from each; it stands the file on no
// row, so whatever writes through it is refused and the file stays as it was.
TEST_F(RelationList, AReadOnlyViewLoadsTheRowsAsAListsViewAndRefusesWrites) {
    HerdFiles files(errors);
    ASSERT_EQ(files.herdRelate.Open(), 0);
    RelationManagerView placing(files.herdRelate, {0, 1}), reading(files.herdRelate, {0, 1});
    reading.setReadOnly(true);
    // Reads one row at a time, each from the one before, and collects the whole record buffer
    // after every load.
    auto loadedRows = [&files](RelationManagerView& view) {
        std::vector<std::string> out;
        std::vector<ViewRow> page = view.read(nullptr, 1, true);
        while (!page.empty()) {
            // Overwritten before each load, so a field that load() fails to fill shows as x and
            // not as a value left from the previous row.
            std::memset(&files.herd, 'x', sizeof files.herd);
            view.load(page.front());
            out.emplace_back(reinterpret_cast<const char*>(&files.herd), sizeof files.herd);
            // A copy, because the next line replaces the page that holds the row.
            const ViewRow last = page.front();
            page = view.read(&last, 1, true);
        }
        return out;
    };
    // The ordinary view supplies the expected bytes, and the read-only one has to match them over
    // all 24 bytes of each record.
    const std::vector<std::string> expected = loadedRows(placing);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(loadedRows(reading), expected);

    // Gives the buffer a value worth writing, so that a write let through would show in the stored
    // names at the end.
    std::memcpy(files.herd.name, "Herd H2 changed     ", 20);
    // Put, remove and add take no arguments and return an error code, so one loop can call all
    // three through member pointers.
    for (int (RelationManagerView::*write)() : {&RelationManagerView::put, &RelationManagerView::remove,
                                                 &RelationManagerView::add}) {
        EXPECT_EQ((reading.*write)(), storage::AccessDenied);
        EXPECT_EQ(rt::errorCode(), storage::AccessDenied);
    }
    files.herdRelate.Close();
    EXPECT_EQ(stored(herds, 1), (std::vector<std::string>{"Herd H1", "Herd H2"}));
}
