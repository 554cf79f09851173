// The record form: its field list on a synthetic record, the form window's
// save codes and questions, and changes made from a table's browse window
// through the relation manager's rules.
#include <cstring>
#include <map>

#include "dictionary/Records.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"
#include "tablebrowser/classes/TagWindow.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

using storage::FieldType;

// A group whose first member starts with it, arrays of 9, 100 and 2 by 3
// elements, a short text, a long text, a text too long for the form, a real.
constexpr storage::FieldDeclaration kFields[] = {
    {.label = "T:GRP", .type = FieldType::Group, .offset = 0, .size = 8},
    {.label = "T:A", .type = FieldType::Long, .offset = 0, .size = 4, .parent = 0},
    {.label = "T:B", .type = FieldType::Long, .offset = 4, .size = 4, .parent = 0},
    {.label = "T:NINE", .type = FieldType::String, .offset = 8, .size = 9, .dims = {9, 0, 0, 0}},
    {.label = "T:HUNDRED", .type = FieldType::Byte, .offset = 17, .size = 100, .dims = {100, 0, 0, 0}},
    {.label = "T:GRID", .type = FieldType::Short, .offset = 117, .size = 12, .dims = {6, 0, 0, 0}},
    {.label = "T:NAME", .type = FieldType::String, .offset = 129, .size = 10},
    {.label = "T:NOTES", .type = FieldType::String, .offset = 139, .size = 300},
    {.label = "T:HUGE", .type = FieldType::String, .offset = 439, .size = 5000},
    {.label = "T:AMOUNT", .type = FieldType::Real, .offset = 5439, .size = 8},
};
// The last field starts at 5439 and takes 8 bytes, so the buffer must have 5447; a shorter one
// would let setAmount write past its end.
constexpr std::size_t kLength = 5447;

std::vector<std::string> names(const RecordFieldQueue& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.FIELDNAME);
    return out;
}

TEST(RecordFieldList, OneRowPerElementNamedByTheRecordThenByTheDictionary) {
    std::vector<unsigned char> buffer(kLength, ' ');
    PRORECORDEDITCLASS form;
    classlib::RelationManager none;
    form.INIT(none, 0, RecordRef{kFields, buffer.data(), buffer.size()}, "T");
    const RecordFieldQueue& rows = form.RECORDFIELDQ;
    // The group and its two members give 3 rows, the arrays 9, 100 and 6, the four plain fields
    // one each: 122 in all. The indexes used below follow from this, such as 3 for Nine_1 and 12
    // for Hundred_001.
    ASSERT_EQ(3u + 9 + 100 + 6 + 4, rows.size());
    // The group and its first member share an address.
    EXPECT_EQ(1, rows[0].ISGROUP);
    EXPECT_EQ(2, rows[0].ISOVER);
    EXPECT_EQ(1, rows[1].SAMEAS);
    EXPECT_EQ("Grp", rows[0].FIELDNAME);
    EXPECT_EQ("Nine_1", rows[3].FIELDNAME);
    EXPECT_EQ("Nine_9", rows[11].FIELDNAME);
    // The number is padded with zeros to the width of the highest one, three digits for 100
    // elements and one for 9.
    EXPECT_EQ("Hundred_001", rows[12].FIELDNAME);
    EXPECT_EQ("Hundred_100", rows[111].FIELDNAME);
    EXPECT_EQ(1, rows[12].FIELDSIZE);

    // Dimensions 2 by 3 name the elements by their subscripts; a field is
    // found by its external name alone when one is given.
    form.SETFIELD("T:Grid", "SHORT", "@n6", {}, 2, 3);
    const auto named = names(rows);
    // The six elements begin at 3 + 9 + 100 = 112. The record declares them as one row of 6; the 2
    // and 3 given to SETFIELD split them, with the last subscript running fastest.
    EXPECT_EQ((std::vector<std::string>{"Grid[1,1]", "Grid[1,2]", "Grid[1,3]", "Grid[2,1]", "Grid[2,2]", "Grid[2,3]"}),
              std::vector<std::string>(named.begin() + 112, named.begin() + 118));
    // The field is looked up as t:name, without regard to case, and takes its shown name from
    // T:Whatever. Row 118 is the first behind the six of the grid.
    form.SETFIELD("T:Whatever", "STRING", "@s10", "t:name");
    EXPECT_EQ("Whatever", rows[118].FIELDNAME);
    EXPECT_EQ("@s10", rows[118].FIELDPICTURE);
    EXPECT_EQ(1, rows[118].ISSTRINGFIELD);
    form.SETFIELD("T:NOSUCH", "STRING", "@s1");  // changes nothing
    EXPECT_EQ("Whatever", rows[118].FIELDNAME);

    // Hiding an array hides every element; disabling it only its first.
    form.HIDEFIELD("t:nine", true);
    form.DISABLEFIELD("T:NINE", true);
    for (int k = 3; k < 12; ++k) EXPECT_EQ(1, rows[static_cast<std::size_t>(k)].HIDDEN) << k;
    EXPECT_EQ(1, rows[3].DISABLED);
    EXPECT_EQ(0, rows[4].DISABLED);
    EXPECT_EQ(0, rows[12].HIDDEN);

    EXPECT_EQ("WEIGHT", PRORECORDEDITCLASS::PREFIXREMOVED("WEIGHT"));
    EXPECT_EQ("SEX", PRORECORDEDITCLASS::PREFIXREMOVED("C10:SEX"));
    std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    EXPECT_EQ("[2,2]", PRORECORDEDITCLASS::DIMSFROMDIMNO(5, 2, 3, 0, 0, s1, s2, s3, s4));
    EXPECT_EQ("[2,1,2]", PRORECORDEDITCLASS::DIMSFROMDIMNO(8, 2, 3, 2, 0, s1, s2, s3, s4));
    EXPECT_EQ(0, s4);

    // Without an index the object's own stays as it was.
    RecordFieldQueue other;
    PRORECORDEDITCLASS::BUILDRECORDFIELDQ(RecordRef{kFields, buffer.data(), buffer.size()}, other);
    EXPECT_EQ(rows.size(), form.FIELDREFQ.size());
}

// Sets up a form on a raw byte record, with the arrays and the group hidden so that five fields
// remain to be edited: A, B, NAME, Notes and AMOUNT. record points into buffer, which must
// therefore keep its size and place while form uses it.
class RecordFormTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        buffer.assign(kLength, ' ');
        record = RecordRef{kFields, buffer.data(), buffer.size()};
        // INIT builds the field list that SETFIELD and HIDEFIELD change, so it has to come first.
        form.INIT(relation, 0, record, "ZtT.Tps");
        form.SETFIELD("T:NAME", "STRING", "@s10");
        form.SETFIELD("T:AMOUNT", "REAL", "@n5.2");
        form.HIDEFIELD("T:GRP", true);
        form.HIDEFIELD("T:NINE", true);
        form.HIDEFIELD("T:HUNDRED", true);
        form.HIDEFIELD("T:GRID", true);
        std::memcpy(buffer.data() + 129, "Bessie", 6);
        // 12.5 fits @n5.2 as 12.50; otherwise a window listing widened pictures would open before
        // the form, and run would not find the form it looks for.
        setAmount(12.5);
    }
    // The field starts at the odd offset 5439, which is not aligned for a double, hence the byte
    // copy.
    void setAmount(double amount) { std::memcpy(buffer.data() + 5439, &amount, sizeof amount); }
    // Runs the form and lets `act` work its window; the code it returned.
    int run(const std::function<void(classlib::Window&)>& act) {
        // start returns once the form waits for input, and EDIT's result is stored when the form
        // closes. act must close it: otherwise run gives back -1, and the reference to code would
        // outlive the variable.
        int code = -1;
        windows.start([&] { code = form.EDIT(record, "ZtT.Tps", false); });
        act(windows.window("Edit ZtT.Tps"));
        return code;
    }
    int rowOf(classlib::Window& w, const std::string& name) {
        const auto rows = windows.rows(w, "?LIST");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i][0] == name) return static_cast<int>(i + 1);
        return 0;
    }
    void typeName(classlib::Window& w, const std::string& value) {
        windows.pick(w, "?LIST", rowOf(w, "NAME"));
        windows.type(w, "?FIELDVALUE", value);
    }
    std::string name() const { return rt::clip(std::string(reinterpret_cast<const char*>(buffer.data() + 129), 10)); }

    std::vector<unsigned char> buffer;
    RecordRef record;
    classlib::RelationManager relation;
    PRORECORDEDITCLASS form;
    classlib::HeadlessHost windows;
};

TEST_F(RecordFormTest, ShowsTheVisibleFieldsWithTextsInATextBoxAndWidensANumberThatDoesNotFit) {
    setAmount(123456.78);
    int code = -1;
    // The form is started by hand and not with run, because the first window to open is the list
    // of pictures.
    windows.start([&] { code = form.EDIT(record, "ZtT.Tps", false); });
    // The widened picture is listed before the form opens.
    classlib::Window& changed = windows.window("Pictures changed to fit field size or type");
    const auto listed = windows.rows(changed, "?LIST");
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ("AMOUNT", listed[0][1]);
    EXPECT_EQ("@n5.2", listed[0][2]);
    EXPECT_EQ("@n12.2", listed[0][3]);
    windows.press(changed, "?CLOSEBUTTON");
    // Called on the spot, after the press above: the form's window exists from then on, so it
    // cannot be looked up sooner.
    [&](classlib::Window& w) {
        const auto rows = windows.rows(w, "?LIST");
        std::vector<std::string> shown;
        for (const auto& row : rows) shown.push_back(row[0]);
        // The group's members, the name, the long text; the 5000-byte text is left out.
        EXPECT_EQ((std::vector<std::string>{"A", "B", "NAME", "Notes", "AMOUNT"}), shown);
        EXPECT_EQ("Column 1 / 5", w.control("?Status:1").text);
        windows.pick(w, "?LIST", 4);
        EXPECT_TRUE(windows.visible(w, "?FIELDTEXT"));
        EXPECT_FALSE(windows.visible(w, "?FIELDVALUE"));
        windows.pick(w, "?LIST", 5);
        EXPECT_EQ("Size: 8  Picture: @n12.2", w.control("?Status:3").text);
        windows.press(w, "?CANCELBUTTON");
    }(windows.window("Edit ZtT.Tps"));
    EXPECT_FALSE(windows.isOpen("Edit"));
    EXPECT_EQ(0, code);
}

// Save's code and question by save mode and confirmation.
TEST_F(RecordFormTest, SaveGivesTheCodeOfTheSaveModeAndAsksOnlyWhenChangedAndConfirming) {
    struct Case {
        std::uint8_t cascade, confirm;
        const char* typed;  // nullptr: nothing changed
        const char* answer;  // nullptr: no question expected
        int code;
        const char* kept;  // the name in the record afterwards
    };
    // Mode 0 saves with code 1 and mode 1 with code 2. Mode 2 leaves it to the answer, Yes for 1
    // and Cascade for 2, and asks even with confirm at 0. No gives 0 and keeps Bessie. With
    // nothing typed there is no question: mode 2 then gives 3, mode 0 still 1.
    const Case cases[] = {
        {0, 1, "Daisy", "Yes", 1, "Daisy"},      {1, 1, "Daisy", "Cascade", 2, "Daisy"},
        {2, 1, "Daisy", "Cascade", 2, "Daisy"},  {2, 1, "Daisy", "Yes", 1, "Daisy"},
        {0, 1, "Daisy", "No", 0, "Bessie"},      {1, 0, "Daisy", nullptr, 2, "Daisy"},
        {2, 0, "Daisy", "Yes", 1, "Daisy"},      {2, 1, nullptr, nullptr, 3, "Bessie"},
        {0, 1, nullptr, nullptr, 1, "Bessie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cascade) + "/" + std::to_string(c.confirm) + " " + (c.answer ? c.answer : "-"));
        // All ten bytes are reset, since a Daisy saved by the case before would otherwise be the
        // starting value here.
        std::memcpy(buffer.data() + 129, "Bessie    ", 10);
        form.CASCADEUPDATES = c.cascade;
        form.CONFIRMSAVE = c.confirm;
        host.clear();
        // The answer has to wait in the host before the form runs, as the question comes up inside
        // the press of OK.
        if (c.answer) host.answer(c.answer);
        const int code = run([&](classlib::Window& w) {
            if (c.typed) typeName(w, c.typed);
            windows.press(w, "?OKBUTTON");
        });
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.kept, name());
        ASSERT_EQ(c.answer ? 1u : 0u, host.shown().size());
        if (c.answer) {
            EXPECT_EQ("Record changed - Save changes", host.shown()[0].box.text);
        }
    }
}

TEST_F(RecordFormTest, CancelAsksBeforeDiscardingAndTheCloseBoxLeavesTheRecord) {
    form.CONFIRMSAVE = 1;
    host.answer("No");
    host.answer("Yes");
    const int code = run([&](classlib::Window& w) {
        typeName(w, "Daisy");
        windows.press(w, "?CANCELBUTTON");  // No: the form stays
        EXPECT_TRUE(windows.isOpen("Edit ZtT.Tps"));
        windows.press(w, "?CANCELBUTTON");  // Yes: discarded
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ("Bessie", name());
    EXPECT_EQ(2u, host.shown().size());

    // The close box ends the form like a confirmed Cancel: code 0, and Daisy is not stored.
    const int closed = run([&](classlib::Window& w) {
        typeName(w, "Daisy");
        windows.close(w);
    });
    EXPECT_EQ(0, closed);
    EXPECT_EQ("Bessie", name());
}

TEST_F(RecordFormTest, AValueThePictureRejectsKeepsTheEditorOnItsRow) {
    // The @d6 picture turns the plain number A into a date entry, so that there is input it can
    // reject.
    form.SETFIELD("T:A", "LONG", "@d6");
    form.CONFIRMSAVE = 0;
    const int code = run([&](classlib::Window& w) {
        windows.pick(w, "?LIST", rowOf(w, "A"));
        // 31/02/x is no date. Tab would move on to column 2, but the editor stays on column 1
        // until a value is accepted.
        windows.type(w, "?FIELDVALUE", "31/02/x");
        windows.key(w, classlib::Key::Tab);
        EXPECT_EQ("Column 1 / 5", w.control("?Status:1").text);
        windows.type(w, "?FIELDVALUE", "01/01/1950");
        windows.key(w, classlib::Key::Tab);
        EXPECT_EQ("Column 2 / 5", w.control("?Status:1").text);
        windows.press(w, "?OKBUTTON");
    });
    EXPECT_EQ(1, code);
    // The date is stored as a day number: 01/01/1950 becomes 54425, read from A's four bytes at
    // the start of the record.
    std::int32_t day = 0;
    std::memcpy(&day, buffer.data(), 4);
    EXPECT_EQ(54425, day);
}

TEST_F(RecordFormTest, ExportProposesALegalNameFromTheTitleAndTheFirstValue) {
    // No file name is given, as if the dialog had been cancelled; the test is after the title the
    // dialog was asked with.
    windows.answerFile(std::nullopt);
    run([&](classlib::Window& w) {
        windows.press(w, "?EXPORTBUTTON");
        windows.press(w, "?CANCELBUTTON");
    });
    ASSERT_FALSE(windows.asked().empty());
    EXPECT_NE(std::string::npos, windows.asked()[0].find("Save ZtT.Tps"));
}

TEST_F(RecordFormTest, TheTagWindowGivesTicksBackOnlyAfterOkAndOffersOnlyListedRows) {
    // The third value is the tick, the fourth whether the row is offered. C is ticked but not
    // offered, so it must pass through both openings untouched.
    std::vector<TagRow> rows = {{"A", {}, false, true}, {"B", {}, true, true}, {"C", {}, true, false}};
    TagPlace place;
    int result = -1;
    auto ticks = [&] {
        std::string out;
        for (const TagRow& row : rows) out += row.TICKED ? "1" : "0";
        return out;
    };
    windows.start([&] { result = TagWindow(rows, false, place, "Pick"); });
    classlib::Window& w = windows.window("Pick");
    EXPECT_EQ(2u, windows.rows(w, "?TAGQ").size());
    windows.press(w, "?TAGINVERTBUTTON");
    windows.press(w, "?TAGINVERTBUTTON");
    // Inverted twice: the ticks as they opened (the icon 1 an empty box, 2 a ticked one).
    EXPECT_EQ("1", w.control("?TAGQ").rows[0].fields[1]);
    EXPECT_EQ("2", w.control("?TAGQ").rows[1].fields[1]);
    windows.press(w, "?TAGSELECTALLBUTTON");
    windows.press(w, "?TAGCANCELBUTTON");
    EXPECT_EQ(0, result);
    // Select all ticked A in the window, yet after Cancel rows reads 011 as before: ticks reach
    // the caller's rows with OK.
    EXPECT_EQ("011", ticks());

    windows.start([&] { result = TagWindow(rows, false, place, "Pick"); });
    classlib::Window& again = windows.window("Pick");
    windows.press(again, "?TAGSELECTNONEBUTTON");
    // After select none, A alone is ticked again by picking its row: A becomes 1, B 0, and C stays
    // 1.
    windows.pick(again, "?TAGQ", 1);
    windows.press(again, "?TAGSELECTBUTTON");
    windows.press(again, "?TAGOKBUTTON");
    EXPECT_EQ(1, result);
    EXPECT_EQ("101", ticks());  // C was not offered and keeps its tick
}

// Works on tables of the dictionary itself: two animals, one classification for animal 2 and one
// measure for animal 1. Edits and deletes made in a window can so be checked in the tables behind
// it, through classified and animalThere.
class BrowseFormTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        // The dictionary gets its queue before the tables are registered in it, and both the
        // tables and the settings are ready before the browse objects are made from them.
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        settings.INIT("browse", folder_.string());
        for (const auto& [name, value] : {std::pair{"CSVSeparator", ""}, {"DisableColumns", ""}, {"FilterMethod", "1"},
                                          {"AskProcedure", "1"}, {"ArrowAction", "24"}, {"DeleteAction", "1"},
                                          {"EnterAction", "0"}, {"FocusLossAction", "0"}, {"TabAction", "0"},
                                          {"EIPInsert", "0"}})
            settings.ADD(name, value);
        // The browse objects get the address of settings, so a value set later in a test reaches
        // them, and settings has to live as long as they do.
        browsers = prepareBrowseObjects(dictionary, list, &settings);
        for (const auto& [number, code] : {std::pair{1u, "C1"}, {2u, "A2"}}) {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            dict::C10().ANIMALCODE = code;
            ASSERT_EQ(0, dict::Access::ZTC10().Insert());
        }
        dict::Access::ZTC40().ClearBuffer();
        dict::C40().ANIMALNUMBER = 2;
        ASSERT_EQ(0, dict::Access::ZTC40().Insert());
        dict::Access::CBC61().ClearBuffer();
        dict::C61().ANIMALNUMBER = 1;
        dict::C61().MEASURECODE = "M1";
        ASSERT_EQ(0, dict::Access::CBC61().Insert());
    }
    ZEDUZIRIDAZIVA& animals() { return *browsers.at(dict::indexOf(*dict::findFile("ZTC10"))); }
    // A name that is not listed fails the test but still gives row 1, so that the pick that
    // follows has a row to work on.
    int formRow(classlib::Window& w, const std::string& name) {
        const auto rows = windows.rows(w, "?LIST");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i][0] == name) return static_cast<int>(i + 1);
        ADD_FAILURE() << name;
        return 1;
    }
    // Reads the table itself until TryNext reports something other than 0, so the result follows
    // the stored records and not what a window shows.
    std::vector<unsigned> classified() {
        std::vector<unsigned> out;
        auto& c40 = dict::Access::ZTC40();
        c40.Open();
        c40.SetOrder(0);
        while (c40.TryNext() == 0) out.push_back(dict::C40().ANIMALNUMBER);
        c40.Close();
        return out;
    }
    // Fetches by key 0 with just the number filled in, which is why the buffer is cleared first.
    // The result is kept so that the table can be closed before returning.
    bool animalThere(unsigned number) {
        auto& c10 = dict::Access::ZTC10();
        c10.Open();
        c10.ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        const bool there = c10.TryFetch(0) == 0;
        c10.Close();
        return there;
    }

    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    PROATTRIBUTECLASS settings;
    BrowserListQueue list;
    BrowseObjects browsers;
    classlib::HeadlessHost windows;
};

TEST_F(BrowseFormTest, EditRecordChangesTheHighlightedRecordAndItsDependentsFollowTheDeclaredRules) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    // Insert and delete are off until a browse object allows them; the delete test sets
    // ALLOWDELETE for this reason.
    EXPECT_FALSE(windows.enabled(w, "?INSERT"));
    EXPECT_FALSE(windows.enabled(w, "?DELETE"));
    windows.pick(w, "?LIST", 2);
    windows.press(w, "?EDIT");
    classlib::Window& form = windows.window("Edit ZtC10");
    windows.pick(form, "?LIST", formRow(form, "AnimalNumber"));
    // The number links the animal to its classification, so changing 2 to 7 would leave the
    // dependent record without its owner unless it is changed too.
    windows.type(form, "?FIELDVALUE", "7");
    host.answer("Yes");
    windows.press(form, "?OKBUTTON");
    EXPECT_FALSE(windows.isOpen("Edit"));
    // The classification of animal 2 went with it (the rule cascades changes).
    EXPECT_EQ((std::vector<unsigned>{7}), classified());
    EXPECT_TRUE(animalThere(7));
    EXPECT_FALSE(animalThere(2));
    const auto rows = windows.rows(w, "?LIST");
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("7", rows[1][0]);
    windows.close(w);
}

TEST_F(BrowseFormTest, InPlaceEditingWritesThroughTheRelationManagerToo) {
    // AskProcedure 0 makes Edit work in the row itself; the default 1 used by the test above opens
    // the form.
    settings.SET("AskProcedure", "0");
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    windows.pick(w, "?LIST", 2);
    windows.press(w, "?EDIT");
    ASSERT_FALSE(windows.isOpen("Edit"));
    windows.type(w, "?EditInPlace", "9");
    windows.key(w, classlib::Key::Enter);
    EXPECT_EQ((std::vector<unsigned>{9}), classified());
    EXPECT_TRUE(animalThere(9));
    windows.close(w);
}

TEST_F(BrowseFormTest, ADeleteTheRulesRefuseChangesNothingAndCascadeTakesTheDependents) {
    // Animal 1 carries user mark "AA", whose rule refuses deleting it.
    for (const char* mark : {"AA", "BB"}) {
        dict::Access::ZTU10().ClearBuffer();
        dict::U10().USERMARK = mark;
        ASSERT_EQ(0, dict::Access::ZTU10().Insert());
    }
    auto& c10 = dict::Access::ZTC10();
    c10.Open();
    c10.ClearBuffer();
    dict::C10().ANIMALNUMBER = 1;
    ASSERT_EQ(0, c10.TryFetch(0));
    dict::C10().USERMARKCODE1 = "AA";
    ASSERT_EQ(0, c10.TryUpdate());
    c10.Close();
    ZEDUZIRIDAZIVA& marks = *browsers.at(dict::indexOf(*dict::findFile("ZTU10")));
    marks.ALLOWDELETE = 1;
    windows.start([&] { marks.BROWSE(); });
    classlib::Window& w = windows.window("ZtU10");
    windows.pick(w, "?LIST", 1);
    host.answer("Yes");
    windows.press(w, "?DELETE");
    EXPECT_EQ(2u, windows.rows(w, "?LIST").size());
    // Yes passes the first question, the confirmation, but the rule then stops the delete with a
    // second message naming ZtC10, the table that uses the mark.
    ASSERT_GE(host.shown().size(), 2u);
    EXPECT_EQ("Confirm delete", host.shown()[0].box.caption);
    EXPECT_NE(std::string::npos, host.shown()[1].box.text.find("ZtC10")) << host.shown()[1].box.text;
    // No animal was given BB, so the same steps do delete it; the refusal before came from the
    // rule and not from the window.
    windows.pick(w, "?LIST", 2);
    host.answer("Yes");
    windows.press(w, "?DELETE");
    ASSERT_EQ(1u, windows.rows(w, "?LIST").size());
    EXPECT_EQ("AA", windows.rows(w, "?LIST")[0][0]);
    windows.close(w);

    // Deleting animal 2 takes its classification with it.
    animals().ALLOWDELETE = 1;
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& a = windows.window("ZtC10");
    windows.pick(a, "?LIST", 2);
    host.answer("Cascade");
    windows.press(a, "?DELETE");
    EXPECT_FALSE(animalThere(2));
    EXPECT_TRUE(classified().empty());
    EXPECT_EQ(1u, windows.rows(a, "?LIST").size());
    windows.close(a);
}

TEST_F(BrowseFormTest, HiddenColumnsLeaveTheListAndTheFormAndEveryColumnCannotBeHidden) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    // Columns count from 0 here but rows of a list from 1, so the pick of row 2 below hides column
    // 1.
    auto width = [&](std::size_t column) { return w.control("?LIST").format.columns.at(column).width; };
    windows.answerPopup(1);
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& tags = windows.window("Select columns to hide");
    windows.pick(tags, "?TAGQ", 2);
    windows.press(tags, "?TAGSELECTBUTTON");
    windows.press(tags, "?TAGOKBUTTON");
    EXPECT_EQ(0, width(1));
    EXPECT_EQ(60, width(0));
    // A hidden column keeps its place and heading with width 0; the heading is stored here to look
    // for in the form later.
    const std::string hiddenName = w.control("?LIST").format.columns[1].heading;

    // Every column ticked is refused and the tag window comes again; Cancel keeps the columns.
    windows.answerPopup(1);
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& all = windows.window("Select columns to hide");
    windows.press(all, "?TAGSELECTALLBUTTON");
    windows.press(all, "?TAGOKBUTTON");
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ("Denied", host.shown().back().box.caption);
    // The tag window has come up anew, so it is looked up by title instead of through all.
    windows.press(windows.window("Select columns to hide"), "?TAGCANCELBUTTON");
    EXPECT_EQ(60, width(0));
    EXPECT_EQ(0, width(1));

    // The form does not show the hidden field.
    windows.pick(w, "?LIST", 1);
    windows.press(w, "?EDIT");
    classlib::Window& form = windows.window("Edit ZtC10");
    for (const auto& row : windows.rows(form, "?LIST")) EXPECT_NE(hiddenName, row[0]);
    windows.press(form, "?CANCELBUTTON");

    host.answer("Yes");
    windows.answerPopup(2);
    windows.press(w, "?TOOLSBUTTON");
    EXPECT_EQ(60, width(1));
    windows.close(w);
}

TEST_F(BrowseFormTest, ColumnsMatchedByTheDisableWildcardsCannotBeChangedInTheForm) {
    // Two wildcards with || between them, matched without regard to case: * stands for a run of
    // letters, so *CODE fits AnimalCode and DamCode, and ? for one, so animalnum?er fits
    // AnimalNumber. Sex fits neither.
    settings.SET("DisableColumns", "*CODE||animalnum?er");
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    windows.pick(w, "?LIST", 1);
    windows.press(w, "?EDIT");
    classlib::Window& form = windows.window("Edit ZtC10");
    // readOnly belongs to the one value entry shared by these rows, so the row must be picked
    // before it is read.
    auto readOnly = [&](const std::string& name) {
        windows.pick(form, "?LIST", formRow(form, name));
        return form.control("?FIELDVALUE").readOnly;
    };
    EXPECT_TRUE(readOnly("AnimalNumber"));
    EXPECT_TRUE(readOnly("AnimalCode"));
    EXPECT_TRUE(readOnly("DamCode"));
    EXPECT_FALSE(readOnly("Sex"));
    windows.press(form, "?CANCELBUTTON");
    windows.close(w);
}

TEST_F(BrowseFormTest, InfoListsTheTableAndTheStatusBarSumsItUp) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    const std::string status = w.control("?Status:1").text;
    EXPECT_NE(std::string::npos, status.find("Prefix: C10  ")) << status;
    EXPECT_NE(std::string::npos, status.find("Number of records: 2")) << status;
    EXPECT_EQ(std::string::npos, status.find("Hidden columns")) << status;
    windows.press(w, "?INFOBUTTON");
    classlib::Window& info = windows.window("Info");
    std::map<std::string, std::string> shown;
    for (const auto& row : windows.rows(info, "?LIST")) shown[rt::clip(row[0])] = rt::clip(row[1]);
    EXPECT_EQ("2", shown["Number of records"]);
    EXPECT_EQ("File loaded", shown["Browse type"]);
    EXPECT_TRUE(shown["Base File"].ends_with("ZtC10")) << shown["Base File"];
    windows.press(info, "?CLOSEBUTTON");
    windows.close(w);
}

TEST_F(BrowseFormTest, GlobalSettingsSwitchTheEditModeAtOnceAndStoreWhatWasSaved) {
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    windows.answerPopup(6);
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& cancelled = windows.window("Global Settings");
    // Typed but cancelled: the stored value must stay blank, which shows that the window does not
    // write while typing.
    windows.type(cancelled, "?WILDCARDSTR", "*code");
    windows.press(cancelled, "?CANCELBUTTON");
    EXPECT_EQ("", settings.VALUE("DisableColumns"));

    windows.answerPopup(6);
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& g = windows.window("Global Settings");
    windows.type(g, "?WILDCARDSTR", "*code");
    // The 2 in the control's name is the choice's position, not its value: the second choice
    // stores 0.
    windows.press(g, "?THISASKPROCEDURE:2");
    windows.press(g, "?SAVEBUTTON");
    EXPECT_EQ("*code", settings.VALUE("DisableColumns"));
    EXPECT_EQ("0", settings.VALUE("AskProcedure"));
    EXPECT_EQ("24", settings.VALUE("ArrowAction"));  // the actions stored as they were
    // Edit now edits in place.
    windows.pick(w, "?LIST", 1);
    windows.press(w, "?EDIT");
    EXPECT_FALSE(windows.isOpen("Edit"));
    windows.type(w, "?EditInPlace", "5");
    windows.key(w, classlib::Key::Enter);
    EXPECT_TRUE(animalThere(5));
    windows.close(w);
}

TEST_F(BrowseFormTest, GlobalSettingsShowWhatIsStoredAndKeepItWhenSavedUnchanged) {
    // Five settings are moved off their defaults so that a window that showed or saved defaults
    // would be noticed; the others checked below keep the values from SetUp.
    for (const auto& [name, value] : {std::pair{"CSVSeparator", ";"},
                                      {"DisableColumns", "*code"},
                                      {"AskProcedure", "0"},
                                      {"TabAction", "9"},
                                      {"ArrowAction", "16"}})
        settings.SET(name, value);
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    windows.answerPopup(6);
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& g = windows.window("Global Settings");
    EXPECT_EQ(";", rt::clip(windows.screen(g, "?THISCSVSEPARATOR")));
    EXPECT_EQ("*code", rt::clip(windows.screen(g, "?WILDCARDSTR")));
    EXPECT_EQ("1", windows.screen(g, "?THISFILTERMETHOD"));
    EXPECT_EQ("0", windows.screen(g, "?THISASKPROCEDURE"));
    windows.press(g, "?CONFIGUREEIPBUTTON");
    classlib::Window& eip = windows.window("Edit-In-Place Settings");
    // One stored number feeds several controls: TabAction 9 shows as 1 in both tab controls,
    // ArrowAction 16 as 1 in the column control. Saving has to put them together again, as the
    // checks below expect 9 and 16 back.
    EXPECT_EQ("1", windows.screen(eip, "?THISTABSAVE"));
    EXPECT_EQ("1", windows.screen(eip, "?THISTABRETAIN"));
    EXPECT_EQ("1", windows.screen(eip, "?THISARROWRETAINCOL"));
    EXPECT_EQ("Always", eip.control("?THISTABSAVE").items.at(1).first);
    windows.press(eip, "?CLOSE");
    windows.press(g, "?SAVEBUTTON");
    for (const auto& [name, value] : {std::pair{"CSVSeparator", ";"},
                                      {"DisableColumns", "*code"},
                                      {"FilterMethod", "1"},
                                      {"AskProcedure", "0"},
                                      {"TabAction", "9"},
                                      {"ArrowAction", "16"},
                                      {"EnterAction", "0"},
                                      {"DeleteAction", "1"}})
        EXPECT_EQ(value, settings.VALUE(name)) << name;
    EXPECT_TRUE(host.shown().empty());
    windows.close(w);
}

TEST_F(BrowseFormTest, TheEditInPlaceChoicesAreListedInAfrikaans) {
    settings.SET("AskProcedure", "0");
    // Made before the browse opens and held until the test ends, so the windows below are found by
    // their translated titles.
    const AfrikaansWindows afrikaans(folder_);
    windows.start([this] { animals().BROWSE(); });
    classlib::Window& w = windows.window("ZtC10");
    windows.answerPopup(6);
    windows.press(w, "?TOOLSBUTTON");
    classlib::Window& g = windows.window("Globale Instellings");
    windows.press(g, "?CONFIGUREEIPBUTTON");
    classlib::Window& eip = windows.window("Wysig-in-plek Instellings");
    const auto& items = eip.control("?THISTABSAVE").items;
    ASSERT_EQ(4u, items.size());
    // Just the text is translated. The second half of the pair is the stored value, which stays 0
    // and 1, so settings saved in one language mean the same in the other.
    EXPECT_EQ((std::pair<std::string, std::string>{"Verstek", "0"}), items[0]);
    EXPECT_EQ((std::pair<std::string, std::string>{"Altyd", "1"}), items[1]);
    EXPECT_EQ("Na", eip.control("?THISEIPINSERT").items.at(1).first);
    windows.press(eip, "?CLOSE");
    windows.press(g, "?CANCELBUTTON");
    windows.close(w);
}

}  // namespace
}  // namespace tablebrowser
