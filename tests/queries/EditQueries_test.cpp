// The catalogue's two forms: a column format and a selection made from
// nothing through their cells and run; the columns' defaults, floors, moves
// and renumbering; the condition each line composes from what is typed.
#include <algorithm>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/Window.h"
#include "platform/runtime/Date.h"
#include "queries/Queries.h"
#include "shared/ProgramServices.h"
#include "dictionary/Vlk01.h"
#include "tests/queries/QueriesTest.h"

namespace {

namespace Key = classlib::Key;
using queriestest::Column;
using queriestest::QueriesTest;

class EditQueriesTest : public QueriesTest {
  protected:
    void SetUp() override {
        QueriesTest::SetUp();
        classlib::registerProcedure("EditQueryFormats", vlk06::EditQueryFormats);
        classlib::registerProcedure("EditQueryDetail", vlk06::EditQueryDetail);
    }
    void TearDown() override {
        classlib::unregisterProcedure("EditQueryFormats");
        classlib::unregisterProcedure("EditQueryDetail");
        QueriesTest::TearDown();
    }
    // A field of every record of a file, in its record order, for one owner.
    static std::vector<std::string> stored(int file, const std::string& label, const std::string& owner,
                                           const std::string& value) {
        const auto owners = column(file, owner);
        const auto values = column(file, label);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (owners[i] == value) out.push_back(values[i]);
        return out;
    }
    // Types into the cell being edited, then presses `key`.
    void cell(classlib::Window& w, const std::string& text, int key = Key::Tab) {
        host_.type(w, "?EditInPlace", text);
        host_.key(w, key);
    }
    // Opens a form on its own thread with format 1 and selection 1 in its buffers.
    classlib::Window& form(void (*procedure)(), const std::string& title, int request) {
        host_.start([=] {
            withQuery([=] {
                classlib::GlobalRequest() = request;
                procedure();
            });
        });
        return host_.window(title);
    }
};

TEST_F(EditQueriesTest, AFormatAndASelectionMadeFromNothingRunFromTheCatalogue) {
    beast(1, "B1", 2, 0, "", {{"C10:NAME", "Bulldog"}, {"C10:LASTMASS", "350"}});
    beast(2, "C2", 1, 0, "", {{"C10:NAME", "Bella"}, {"C10:LASTMASS", "250"}});
    host_.start(vlk06::ViewMainQuery);
    classlib::Window& catalogue = host_.window("Queries");

    host_.press(catalogue, "?INSERT");
    classlib::Window& f = host_.window("Record Will Be Added");
    EXPECT_TRUE(host_.enabled(f, "?CANCEL"));
    host_.type(f, "?Q10:QUERYDESCRIPTION", "Codes and mass");
    host_.press(f, "?INSERT:3");
    cell(f, "animal code");  // found whatever the case
    cell(f, "Code", Key::Enter);
    EXPECT_FALSE(host_.enabled(f, "?CANCEL"));  // the format has a column now
    host_.press(f, "?INSERT:3");
    cell(f, "Nme");  // no such field: the picker, closed without a choice
    classlib::Window& picker = host_.window("Select a Column for the Query");
    EXPECT_TRUE(host_.visible(picker, "?SELECT:2"));
    host_.press(picker, "?CLOSE");
    host_.settle();
    EXPECT_EQ(host_.screen(f, "?EditInPlace"), "Nme");  // the cell stays open as typed
    cell(f, "Last mass");
    host_.key(f, Key::Tab);   // the heading as it came
    cell(f, "8");             // below the field's own 4 x 5
    host_.key(f, Key::Space); // Sort
    host_.key(f, Key::Tab);
    cell(f, "1");             // Seq, open now that the column sorts
    host_.key(f, Key::Tab);   // SubT
    host_.key(f, Key::Space); // Total, open for a number field
    host_.key(f, Key::Tab);
    host_.key(f, Key::Tab);   // Ave
    cell(f, "j");
    cell(f, "x", Key::Enter);
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:FIELDNAME", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"C10:ANIMALCODE", "C10:LASTMASS"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:COLWIDTH", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"62", "20"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:COLHEADER", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"Code", "Last mass"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:SORTSEQUENCE", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:TOTALFIELD", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:COLFREEZE", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"N", "J"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:COLRESIZE", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"N", "N"}));
    EXPECT_EQ(stored(dict::file::ZTQ11, "Q11:DETAILNUMBER", "Q11:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"1", "2"}));
    host_.press(f, "?OK");
    host_.settle();
    EXPECT_EQ(shown(catalogue, 0, "?LIST:2"), (std::vector<std::string>{"Format", "Codes and mass"}));

    host_.press(catalogue, "?INSERT:2");
    classlib::Window& s = host_.window("Edit Query Selections");
    host_.type(s, "?Q15:QUERYDESCRIPTION", "Heavy");
    host_.press(s, "?INSERT:3");
    cell(s, "Last mass");
    cell(s, ">");
    cell(s, "300");
    cell(s, "finished", Key::Enter);  // the last line: no further line opens
    EXPECT_FALSE(host_.enabled(s, "?CANCEL"));
    host_.press(s, "?OK");
    host_.settle();
    EXPECT_EQ(stored(dict::file::ZTQ16, "Q16:QUERYSYNTAX", "Q16:QUERYAUTONUMBER", "2"),
              std::vector<std::string>{"C10:LASTMASS> 300"});
    EXPECT_EQ(stored(dict::file::ZTQ16, "Q16:FIELDQUALIFIER", "Q16:QUERYAUTONUMBER", "2"),
              std::vector<std::string>{"AND"});

    host_.pick(catalogue, "?LIST:2", 2);
    host_.pick(catalogue, "?LIST", 2);
    host_.press(catalogue, "?QUERY");
    for (int i = 0; i < 200 && !host_.isOpen("Queries - "); ++i) host_.advance(std::chrono::milliseconds(20));
    classlib::Window& run = host_.window("Queries - Heavy");
    const auto rows = host_.rows(run, "?LIST");
    ASSERT_EQ(rows.size(), 3u);  // the bull, and the totals rows
    EXPECT_EQ(rt::trim(rows[0][0]), "B1");
    EXPECT_EQ(rt::trim(rows[0][1]), "350");
    host_.press(run, "?CLOSE");
    host_.settle();
    host_.press(catalogue, "?CLOSE");
    host_.settle();
}

TEST_F(EditQueriesTest, ColumnsMoveWithTheHighlightAndCloseUpAfterADelete) {
    format({{"Animal code", "C10:ANIMALCODE"}, {"Name", "C10:NAME"}, {"Sex", "C10:SEX"}, {"Herd", "C10:HERDCODE"}});
    const auto order = [] { return stored(dict::file::ZTQ11, "Q11:DETAILNUMBER", "Q11:QUERYAUTONUMBER", "1"); };
    const auto names = [&](classlib::Window& w) { return shown(w, 0, "?BROWSE:2"); };
    classlib::Window& f = form(vlk06::EditQueryFormats, "Record Will Be Changed", classlib::ChangeRecord);
    EXPECT_EQ(names(f), (std::vector<std::string>{"Animal code", "Name", "Sex", "Herd"}));
    host_.press(f, "?UPBUTTON");  // the first column goes nowhere
    EXPECT_EQ(names(f), (std::vector<std::string>{"Animal code", "Name", "Sex", "Herd"}));
    host_.pick(f, "?BROWSE:2", 2);
    host_.press(f, "?DOWNBUTTON");
    EXPECT_EQ(names(f), (std::vector<std::string>{"Animal code", "Sex", "Name", "Herd"}));
    EXPECT_EQ(host_.selection(f, "?BROWSE:2"), 3);  // the highlight went with it
    host_.pick(f, "?BROWSE:2", 4);
    host_.press(f, "?DOWNBUTTON");  // the last column goes nowhere
    EXPECT_EQ(names(f), (std::vector<std::string>{"Animal code", "Sex", "Name", "Herd"}));
    host_.pick(f, "?BROWSE:2", 2);
    host.answer("Yes");
    host_.press(f, "?DELETE:3");
    EXPECT_EQ(names(f), (std::vector<std::string>{"Animal code", "Name", "Herd"}));
    std::vector<std::string> numbers = order();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    host_.press(f, "?CANCEL");  // nothing changed: no question
    host_.settle();
}

TEST_F(EditQueriesTest, ATwentyFirstColumnIsRefused) {
    std::vector<Column> twenty(20, Column{"Name", "C10:NAME"});
    format(twenty);
    classlib::Window& f = form(vlk06::EditQueryFormats, "Record Will Be Changed", classlib::ChangeRecord);
    host_.press(f, "?INSERT:3");
    EXPECT_EQ(messages().back(), "A query format holds at most 20 columns.");
    EXPECT_EQ(host_.rows(f, "?BROWSE:2").size(), 12u);  // a page, no new row
    host_.press(f, "?CANCEL");
    host_.settle();
}

// Each line is composed as its cells are left; choosing AND or OR on a new
// line opens the next one at once, FINISHED ends the run of new lines.
TEST_F(EditQueriesTest, EachLineComposesItsConditionFromWhatWasTyped) {
    struct Case {
        const char* field;
        const char* op;
        const char* refused;  // a value typed first and refused, or null
        const char* value;
        const char* syntax;
        const char* shownValue;
    };
    const Case cases[] = {
        {"Name", "=", nullptr, "abc", "Upper(C10:NAME) = 'ABC'", "abc"},
        {"Name", "contains", nullptr, "bul", "(Instring('BUL',Upper(C10:NAME),1,1) <> 0 )", "bul"},
        {"Name", "Begins", nullptr, "o'b", "Sub(Upper(C10:NAME),1,3) = 'O''B'", "o'b"},
        {"Last mass", ">", "heavy", "300", "C10:LASTMASS> 300", "300"},
        {"Date of birth", ">=", "32/13/2024", "15/03/2024", "C10:DATEOFBIRTH>= 81527", "15/03/2024"},
        {"Mass weaning", "<", "", "220", "(P10:PHASENUMBER = 2 AND P10:MASS< 220)", "220"},
    };
    selection({});
    classlib::Window& s = form(vlk06::EditQueryDetail, "Edit Query Selections", classlib::InsertRecord);
    EXPECT_EQ(column(dict::file::ZTQ15, "Q15:QUERYAUTONUMBER"), (std::vector<std::string>{"1", "2"}));  // reserved
    host_.press(s, "?INSERT:3");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.syntax);
        ASSERT_TRUE(host_.visible(s, "?EditInPlace"));
        cell(s, c.field);
        cell(s, c.op);
        if (c.refused) {
            const std::size_t before = host.shown().size();
            cell(s, c.refused);
            ASSERT_EQ(host.shown().size(), before + 1);
            EXPECT_EQ(messages().back(), "The value does not suit this field.");
            EXPECT_EQ(host_.screen(s, "?EditInPlace"), c.refused);
        }
        cell(s, c.value);
        cell(s, i + 1 < std::size(cases) ? "and" : "FINISHED", Key::Enter);
    }
    EXPECT_FALSE(host_.visible(s, "?EditInPlace"));  // FINISHED opened no further line
    std::vector<std::string> syntaxes;
    for (const Case& c : cases) syntaxes.push_back(c.syntax);
    EXPECT_EQ(stored(dict::file::ZTQ16, "Q16:QUERYSYNTAX", "Q16:QUERYAUTONUMBER", "2"), syntaxes);
    EXPECT_EQ(stored(dict::file::ZTQ16, "Q16:FIELDOPERATOR", "Q16:QUERYAUTONUMBER", "2")[1], "Contains");
    EXPECT_EQ(stored(dict::file::ZTQ16, "Q16:FIELDVALUE", "Q16:QUERYAUTONUMBER", "2")[4],
              std::to_string(rt::date(3, 15, 2024)));
    EXPECT_EQ(stored(dict::file::ZTQ16, "Q16:FIELDQUALIFIER", "Q16:QUERYAUTONUMBER", "2"),
              (std::vector<std::string>{"AND", "AND", "AND", "AND", "AND", "AND"}));
    std::vector<std::string> shownValues, values;
    for (const Case& c : cases) shownValues.push_back(c.shownValue);
    for (const auto& row : host_.rows(s, "?BROWSE:2")) values.push_back(rt::trim(row[2]));
    EXPECT_EQ(values, shownValues);  // a date shows as a date again
    EXPECT_FALSE(host_.enabled(s, "?CANCEL"));
    for (int line = 6; line >= 1; --line) {
        host.answer("Yes");
        host_.pick(s, "?BROWSE:2", 1);
        host_.press(s, "?DELETE:3");
    }
    EXPECT_TRUE(host_.enabled(s, "?CANCEL"));  // no line left: the new selection can go again
    host_.press(s, "?CANCEL");
    host_.settle();
    EXPECT_EQ(column(dict::file::ZTQ15, "Q15:QUERYAUTONUMBER"), std::vector<std::string>{"1"});
}

}  // namespace

// The program names each procedure as its window opens, so the file manager
// keeps the form's use of the column file apart from the picker's: the column
// chosen there must still reach the form's line.
TEST_F(EditQueriesTest, UnderTheProgramsProcedureNamesAColumnPickedReachesTheLine) {
    const classlib::WindowServices previous = shared::useProgramServices(*vlk01::sharedErrors(), nullptr);
    host_.start(vlk06::ViewMainQuery);
    classlib::Window& catalogue = host_.window("Queries");
    host_.press(catalogue, "?INSERT");
    classlib::Window& f = host_.window("Record Will Be Added");
    host_.type(f, "?Q10:QUERYDESCRIPTION", "Picked");
    host_.press(f, "?INSERT:3");
    cell(f, "Nme");  // no such field: the picker
    classlib::Window& picker = host_.window("Select a Column for the Query");
    host_.press(picker, "?SELECT:2");
    host_.settle();
    cell(f, "Picked column", Key::Enter);
    const auto names = stored(dict::file::ZTQ11, "Q11:FIELDNAME", "Q11:QUERYAUTONUMBER", "2");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_FALSE(names[0].empty());
    host_.press(f, "?OK");
    host_.press(catalogue, "?CLOSE");
    classlib::windowServices() = previous;
}
