// Record queues written to and read from the line-oriented XML files, and the
// named settings kept in them.
#include <fstream>
#include <sstream>

#include "tablebrowser/classes/PROATTRIBUTECLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

// Round trips through files: a record queue is filled in memory, exported by PROQCLASS into the
// fixture's folder, compared byte for byte and imported into a second queue. QueueFilesTest lends
// the folder, the host that catches messages and helpers that turn rows into pairs. XML, plain
// line and CSV files are covered, then input at which the readers must stop. NamedSettingsTest
// goes one layer up: PROATTRIBUTECLASS keeps named values in such an XML file, and its calls run
// INIT, LOAD, ADD for the defaults, then SAVE.
constexpr storage::FieldDeclaration kPairFields[] = {
    {.label = "ATTRIBUTE", .type = storage::FieldType::String, .offset = 0, .size = 30},
    {.label = "VALUE", .type = storage::FieldType::String, .offset = 30, .size = 255},
};
constexpr storage::FieldDeclaration kMixedFields[] = {
    {.label = "Q:NAME", .type = storage::FieldType::String, .offset = 0, .size = 10},
    {.label = "Q:COUNT", .type = storage::FieldType::Long, .offset = 10, .size = 4},
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

class QueueFilesTest : public testsupport::DataSetFolderTest {
  protected:
    std::string file(std::string_view name) const { return (folder_ / name).string(); }
    static void addPair(RecordQueue& queue, std::string_view attribute, std::string_view value) {
        queue.clearRecord();
        queue.setText(0, attribute);
        queue.setText(1, value);
        queue.add();
    }
    static std::vector<std::pair<std::string, std::string>> pairs(RecordQueue queue) {
        std::vector<std::pair<std::string, std::string>> out;
        for (std::size_t row = 1; row <= queue.records(); ++row) {
            queue.get(row);
            out.emplace_back(queue.text(0), queue.text(1));
        }
        return out;
    }
    PROQCLASS files;
};

// The ten lines are the XML line, the set's two tags, four lines for the first row and three for
// the second, whose blank value is left out.
TEST_F(QueueFilesTest, TwoRowsWithABlankValueGiveTenLinesEndedByCrLf) {
    RecordQueue queue(kPairFields, 285);
    addPair(queue, "CSVSeparator", ";");
    addPair(queue, "DisableColumns", "");
    ASSERT_EQ(1, files.EXPORTTOXML(queue, "browse", file("x.xml")));
    EXPECT_EQ(std::string(PROQCLASS::kXmlFirstLine) +
                  "\r\n<browse>\r\n<Entry>\r\n<attribute>CSVSeparator</attribute>\r\n<value>;</value>\r\n"
                  "</Entry>\r\n<Entry>\r\n<attribute>DisableColumns</attribute>\r\n</Entry>\r\n</browse>\r\n",
              readAll(folder_ / "x.xml"));
    EXPECT_EQ(60u, PROQCLASS::kXmlFirstLine.size());

    RecordQueue back(kPairFields, 285);
    EXPECT_EQ(1, files.IMPORTFROMXML(file("x.xml"), back, "browse", false));
    EXPECT_EQ(pairs(queue), pairs(back));
}

TEST_F(QueueFilesTest, ValuesRoundTripEscapedAndLineBreaksNoLongerBreakTheFile) {
    RecordQueue queue(kPairFields, 285);
    // marks holds the five characters XML reserves, reference a text that already looks escaped,
    // lead blanks at the front, lines a CrLf that would split the one-line element, and after
    // shows that the reader is still in step behind it.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"marks", "a<b & \"c\" 'd' > e<<"},
        {"reference", "&lt;"},
        {"lead", "  leading kept"},
        {"lines", "one\r\ntwo"},
        {"after", "still read"},
    };
    // Three blanks are added behind each value, yet the comparison below uses the values without
    // them: trailing blanks are padding and do not survive, while leading ones do.
    for (const auto& [name, value] : values) addPair(queue, name, value + "   ");
    ASSERT_EQ(1, files.EXPORTTOXML(queue, "set", file("e.xml")));
    const std::string text = readAll(folder_ / "e.xml");
    EXPECT_NE(std::string::npos, text.find("<value>a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt; e&lt;&lt;</value>"));
    // The & of &lt; is itself escaped; left as it was, the text would be read back as <.
    EXPECT_NE(std::string::npos, text.find("<value>&amp;lt;</value>"));
    EXPECT_NE(std::string::npos, text.find("<value>one&#13;&#10;two</value>"));

    RecordQueue back(kPairFields, 285);
    EXPECT_EQ(1, files.IMPORTFROMXML(file("e.xml"), back, "set", false));
    EXPECT_EQ(values, pairs(back));
    EXPECT_TRUE(host.shown().empty());
}

// A cleared record has a blank name and a count of 0. The name gets no line, the 0 does, and the
// fourth argument replaces Entry as the row's tag.
TEST_F(QueueFilesTest, NumbersAlwaysHaveALineAndBlankTextNone) {
    RecordQueue queue(kMixedFields, 14);
    queue.clearRecord();
    queue.add();
    files.EXPORTTOXML(queue, "Queue", file("n.xml"), "Row");
    EXPECT_NE(std::string::npos, readAll(folder_ / "n.xml").find("<Row>\r\n<count>0</count>\r\n</Row>"));
}

TEST_F(QueueFilesTest, LineFilesGiveBackTheirRowsWhateverTheLineEnd) {
    constexpr storage::FieldDeclaration line[] = {{.label = "LINESTR", .type = storage::FieldType::String, .size = 12}};
    RecordQueue rows{line, 12};
    for (const char* text : {"first", "", "  third"}) {
        rows.clearRecord();
        rows.setText(0, text);
        rows.add();
    }
    ASSERT_EQ(1, files.EXPORTTOASC(rows, file("lines.txt"), true));
    EXPECT_EQ("first\r\n\r\n  third\r\n", readAll(folder_ / "lines.txt"));
    RecordQueue back{line, 12};
    ASSERT_EQ(1, files.IMPORTFROMASC(file("lines.txt"), back, 1));
    ASSERT_EQ(3u, back.records());  // the last line end makes no empty row
    back.get(3);
    EXPECT_EQ("  third", back.text(0));

    // code tells IMPORTFROMASC which line end to split at; the cases use 1 for CrLf, 4 for a line
    // feed, 5 for a tab and 6 for |.
    struct Case {
        const char* bytes;
        int code;
        std::vector<std::string> rows;
    };
    // The last text is cut to the field's 12 bytes, "longer than" and a blank, and the trailing
    // blank then drops off, leaving 11 characters. Two line feeds in a row keep an empty row
    // between them.
    for (const Case& c : {Case{"a|b|c", 6, {"a", "b", "c"}}, Case{"a\n\nb", 4, {"a", "", "b"}},
                          Case{"a\r\nb", 1, {"a", "b"}}, Case{"a\tlonger than twelve", 5, {"a", "longer than"}}}) {
        write(folder_ / "in.txt", c.bytes);
        ASSERT_EQ(1, files.IMPORTFROMASC(file("in.txt"), back, c.code));
        std::vector<std::string> got;
        for (std::size_t row = 1; row <= back.records(); ++row) {
            back.get(row);
            got.push_back(back.text(0));
        }
        EXPECT_EQ(c.rows, got) << c.bytes;
    }
    // A file that is not there leaves the queue as it was.
    EXPECT_EQ(1, files.IMPORTFROMASC(file("none.txt"), back, 1));
    // The two rows are those of the last case. A missing file returns 1 like a good import, so the
    // result alone does not tell a caller that something was read.
    EXPECT_EQ(2u, back.records());
}

TEST_F(QueueFilesTest, CsvQuotesTextDoublingItsQuotesAndEveryValueReadsBack) {
    RecordQueue people{kMixedFields, 14};
    for (const auto& [name, count] : {std::pair{"Smith", "1"}, {"O\"Neil, J", "2"}}) {
        people.clearRecord();
        people.setText(0, name);
        people.setText(1, count);
        people.add();
    }
    ASSERT_EQ(1, files.EXPORTTOCSV(people, "", file("people.csv"), true));
    EXPECT_EQ("\"name\",\"count\"\r\n\"Smith\",1\r\n\"O\"\"Neil, J\",2\r\n", readAll(folder_ / "people.csv"));
    ASSERT_EQ(1, files.IMPORTFROMCSV(file("people.csv"), people, 1, false));  // the header dropped
    ASSERT_EQ(2u, people.records());
    people.get(2);
    EXPECT_EQ("O\"Neil, J", people.text(0));
    EXPECT_EQ("2", people.text(1));
    EXPECT_TRUE(host.shown().empty());

    // A column with one value that is no number is quoted in every row; a title comes first.
    people.get(1);
    people.setText(0, "12");
    people.put();
    ASSERT_EQ(1, files.EXPORTTOCSV(people, "People", file("people.csv"), true));
    EXPECT_EQ("People\r\n\"name\",\"count\"\r\n\"12\",1\r\n\"O\"\"Neil, J\",2\r\n", readAll(folder_ / "people.csv"));

    // Rows to drop count the rows read from the file, not those already there.
    ASSERT_EQ(1, files.IMPORTFROMCSV(file("people.csv"), people, 2, true));
    // Two rows from before plus two read: of the file's four lines the title and the column names
    // were dropped.
    ASSERT_EQ(4u, people.records());
    people.get(3);
    EXPECT_EQ("12", people.text(0));
}

TEST_F(QueueFilesTest, ColumnsOfACsvLine) {
    struct Case {
        const char* line;
        std::vector<std::string> columns;
    };
    // A quote acts as a delimiter when it opens the column: in the case with a blank before it,
    // the quotes stay as text. A comma at the end opens one more, empty column, a pair of quotes
    // alone is one empty column, and a line of blanks has none.
    for (const Case& c : {Case{"a,\",\",b", {"a", ",", "b"}}, Case{"a,,b", {"a", "", "b"}}, Case{"a,b,", {"a", "b", ""}},
                          Case{"\"\"", {""}}, Case{"\"", {"\""}}, Case{" \"x\"", {" \"x\""}}, Case{"   ", {}},
                          Case{"\"a\"\"b\"", {"a\"b"}}}) {
        RecordQueue columns{kPairFields, 285};
        PROQCLASS::EXTRACTCOLUMNS(c.line, columns);
        std::vector<std::string> got;
        for (std::size_t row = 1; row <= columns.records(); ++row) {
            columns.get(row);
            got.push_back(columns.text(0));
        }
        EXPECT_EQ(c.columns, got) << c.line;
    }
    ASSERT_EQ(1u, host.shown().size());  // the lone quote: an odd number of quotes is said
    EXPECT_EQ("\"..", host.shown()[0].box.caption);
}

TEST_F(QueueFilesTest, TheReadersStopOnIllegalLinesAndStateErrorsKeepingWhatTheyRead) {
    const std::string head = std::string(PROQCLASS::kXmlFirstLine) + "\r\n";
    // lenient selects the overload that also takes the row's tag, here Row; rows lists what must
    // be in the queue even where the result is 0.
    struct Case {
        std::string text;
        bool lenient;
        int result;
        std::string caption;  // of the message, "" for none
        std::vector<std::pair<std::string, std::string>> rows;
    };
    // The third case skips an unknown tag inside an entry, while the fourth meets one outside and
    // stops with Err 5, keeping row a. The fifth ends in the middle of its second entry: the
    // result is still 1, but the unfinished row b is not added. The remaining cases break the
    // order of the tags: an entry before the set is Err 3, the set closed before it opens Err 2,
    // opened twice Err 1, an entry closed before it opens Err 4.
    const std::vector<Case> cases = {
        {head + "<s>\r\n <Entry>\r\n</s>\r\n", false, 0, "Illegal", {}},
        {head + "<s>\r\n <Row>\r\n <attribute>a</attribute>\r\n </Row>\r\n</s>\r\n", true, 1, "", {{"a", ""}}},
        {head + "<s>\r\n<Entry>\r\n<attribute>a</attribute>\r\n<other>x</other>\r\n</Entry>\r\n</s>\r\n", false, 1,
         "", {{"a", ""}}},
        {head + "<s>\r\n<Entry>\r\n<attribute>a</attribute>\r\n</Entry>\r\n<other>x</other>\r\n", false, 0, "Err 5",
         {{"a", ""}}},
        {head + "<s>\r\n<Entry>\r\n<attribute>a</attribute>\r\n</Entry>\r\n<Entry>\r\n<attribute>b</attribute>\r\n",
         false, 1, "", {{"a", ""}}},
        {head + "<Entry>\r\n", false, 0, "Err 3", {}},
        {head + "</s>\r\n", false, 0, "Err 2", {}},
        {head + "<s>\r\n<s>\r\n", false, 0, "Err 1", {}},
        {head + "<s>\r\n</Entry>\r\n", false, 0, "Err 4", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.clear();
        write(folder_ / "r.xml", c.text);
        RecordQueue queue(kPairFields, 285);
        const int result = c.lenient ? files.IMPORTFROMXML(file("r.xml"), queue, "s", "Row", false)
                                     : files.IMPORTFROMXML(file("r.xml"), queue, "s", false);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.caption.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caption}, captions());
        EXPECT_EQ(c.rows, pairs(queue));
    }
    RecordQueue queue(kPairFields, 285);
    EXPECT_EQ(1, files.IMPORTFROMXML(file("missing.xml"), queue, "s", false));
}

class NamedSettingsTest : public QueueFilesTest {
  protected:
    static constexpr std::pair<const char*, const char*> kBrowseDefaults[] = {
        {"CSVSeparator", ""}, {"DisableColumns", ""}, {"FilterMethod", "1"}, {"AskProcedure", "1"},
        {"ArrowAction", "24"}, {"DeleteAction", "1"}, {"EnterAction", "0"}, {"FocusLossAction", "0"},
        {"TabAction", "0"},   {"EIPInsert", "0"},
    };
    // LOAD must come before the defaults: ADD leaves a name it finds as it is, so a stored 9 for
    // ArrowAction outlives the default 24. SAVE then writes the file if the defaults added
    // something.
    void open(PROATTRIBUTECLASS& settings) {
        settings.INIT("browse", folder_.string());
        settings.LOAD();
        for (const auto& [name, value] : kBrowseDefaults) settings.ADD(name, value);
        settings.SAVE();
    }
};

TEST_F(NamedSettingsTest, TheFirstOpeningWritesTheTenSettingsInNameOrderAndTheNextWritesNothing) {
    PROATTRIBUTECLASS settings;
    open(settings);
    const auto path = folder_ / "setting_browse.xml";
    EXPECT_EQ(path.string(), settings.FILENAME());
    std::string expected = std::string(PROQCLASS::kXmlFirstLine) + "\r\n<browse>\r\n";
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"ArrowAction", "24"}, {"AskProcedure", "1"}, {"CSVSeparator", ""}, {"DeleteAction", "1"},
             {"DisableColumns", ""}, {"EIPInsert", "0"}, {"EnterAction", "0"}, {"FilterMethod", "1"},
             {"FocusLossAction", "0"}, {"TabAction", "0"}}) {
        expected += "<Entry>\r\n<attribute>" + name + "</attribute>\r\n";
        if (!value.empty()) expected += "<value>" + value + "</value>\r\n";
        expected += "</Entry>\r\n";
    }
    expected += "</browse>\r\n";
    EXPECT_EQ(expected, readAll(path));

    // Changed values stay, and a complete file is not written again.
    settings.SET("ArrowAction", "9");
    settings.SAVE();
    std::filesystem::remove(path.string() + ".keep");
    // The file is moved away so that a write cannot go unnoticed: had the next SAVE written, a new
    // file would stand at path.
    std::filesystem::rename(path, path.string() + ".keep");
    settings.SAVE();  // written already: nothing changed since
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::rename(path.string() + ".keep", path);

    PROATTRIBUTECLASS again;
    open(again);
    EXPECT_EQ("9", again.VALUE("ArrowAction"));
    EXPECT_EQ(10u, again.attributes()->records());
}

TEST_F(NamedSettingsTest, ARemovedSettingComesBackWithItsDefaultAndTheOthersKeepTheirs) {
    PROATTRIBUTECLASS first;
    open(first);
    first.SET("FilterMethod", "2");
    first.SAVE();
    const auto path = folder_ / "setting_browse.xml";
    std::string text = readAll(path);
    const auto start = text.find("<Entry>\r\n<attribute>TabAction");
    // The closing tag is searched from start on, as earlier entries have the same one; 10 is its 8
    // characters plus CrLf, so the whole entry goes.
    text.erase(start, text.find("</Entry>\r\n", start) + 10 - start);
    write(path, text);

    PROATTRIBUTECLASS settings;
    open(settings);
    EXPECT_EQ("0", settings.VALUE("TabAction"));
    EXPECT_EQ("2", settings.VALUE("FilterMethod"));
    // Adding the default counts as a change, so the SAVE in open puts the entry back on disk.
    EXPECT_NE(std::string::npos, readAll(path).find("<attribute>TabAction</attribute>\r\n<value>0</value>"));
}

TEST_F(NamedSettingsTest, NamesAreCutToThirtyAndAddNeverChangesAStoredValue) {
    PROATTRIBUTECLASS settings;
    EXPECT_EQ("", settings.VALUE("Anything"));  // no queue yet
    settings.INIT("s", folder_.string() + "/");
    const std::string longName(40, 'N');
    settings.ADD(longName, "first");
    // Both names shorten to the same thirty N, so this ADD finds the first and changes nothing.
    // VALUE shortens its argument as well, which is why the name with "ignored" behind it still
    // matches.
    settings.ADD(longName.substr(0, 30), "second");
    EXPECT_EQ("first", settings.VALUE(longName.substr(0, 30) + "ignored"));
    settings.SET("Missing", "added");
    EXPECT_EQ("added", settings.VALUE("Missing"));
    EXPECT_EQ((folder_ / "setting_s.xml").string(), settings.FILENAME());
    settings.KILL();
    EXPECT_EQ("", settings.VALUE("Missing"));
    settings.SAVE();  // without a queue nothing is written
    EXPECT_FALSE(std::filesystem::exists(folder_ / "setting_s.xml"));

    PROATTRIBUTECLASS drive;
    drive.INIT("browse", "C:");
    EXPECT_EQ("C:setting_browse.xml", drive.FILENAME());
    PROATTRIBUTECLASS beside;
    // Without a folder the file lies beside the running program. The test finds that place through
    // /proc, so it needs Linux.
    beside.INIT("browse");
    EXPECT_EQ(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "setting_browse.xml",
              std::filesystem::path(beside.FILENAME()));
}

}  // namespace
}  // namespace tablebrowser
