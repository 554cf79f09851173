// The queue viewer's per-column pictures and nested queues, the named
// settings' window, the field picker, and copying between a queue and a data
// file, through the headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dictionary/Vlk01.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

using classlib::Window;
using storage::FieldType;
namespace Key = classlib::Key;

// The offsets follow from the sizes: 8 bytes of name, 4 of count and 8 of reference make the
// record length of 20 given to each queue. The picture kQueueReference is what marks the last
// field as a reference to another queue and not a number to show.
constexpr storage::FieldDeclaration kRowFields[] = {
    {.label = "Q:NAME", .type = FieldType::String, .offset = 0, .size = 8},
    {.label = "Q:COUNT", .type = FieldType::Long, .offset = 8, .size = 4},
    {.label = "Q:ROWS", .type = FieldType::Real, .offset = 12, .size = 8, .picture = kQueueReference},
};

// Opened as binary so line ends stay as stored and two readings can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Windows are started on the headless host, worked by control name, and checked through what they
// show, the format of their list, or the values left behind once they close. Messages are read
// from the host the base fixture provides.
class QueueClassesTest : public TableBrowserTest {
  protected:
    classlib::HeadlessHost windows;
    PROQCLASS queues;
};

TEST_F(QueueClassesTest, AColumnsPictureIsChangedFromARightClickAndANestedQueueOpensWithCtrl) {
    // Declared before outer, whose second row refers to it, so it is destroyed after the queue
    // that points at it.
    RecordQueue inner(kRowFields, 20);
    inner.setText(0, "inner");
    inner.add();
    RecordQueue outer(kRowFields, 20);
    for (int i = 1; i <= 3; ++i) {
        // The record buffer is reused for each row; without clearing it, row 3 would carry on the
        // reference set for row 2.
        outer.clearRecord();
        outer.setText(0, "row" + std::to_string(i));
        outer.setText(1, std::to_string(i * 10));
        if (i == 2) outer.setReferencedQueue(2, &inner);
        outer.add();
    }
    windows.start([&] { queues.VIEW(outer, "Outer"); });
    Window& w = windows.window("Outer");
    // Three short rows: narrowed to 305 and as high as five list lines.
    EXPECT_EQ(305, w.minimumWidth());
    EXPECT_EQ(4 + 9 + 5 * 8 + 25, w.minimumHeight());
    EXPECT_FALSE(windows.visible(w, "?PICFIELD"));

    windows.rightClick(w, "?LIST", 1, 2);
    EXPECT_EQ("Column 2", w.control("?Status:2").text);
    // The list is locked while the picture entry is open and is released once a picture has been
    // accepted.
    EXPECT_FALSE(windows.enabled(w, "?LIST"));
    EXPECT_EQ("Picture - Q:count: ", w.control("?PICFIELD:PROMPT").text);
    EXPECT_EQ("@n-15", rt::clip(windows.screen(w, "?PICFIELD")));
    windows.type(w, "?PICFIELD", "@s10");
    const auto& columns = w.control("?LIST").format.columns;
    // The format keeps the picture without its @, and the picture also sets the alignment: text
    // goes to the left, and a number picture, given to the first column below, to the right.
    EXPECT_EQ("s10", columns[1].picture);
    EXPECT_EQ('L', columns[1].justify);
    EXPECT_TRUE(windows.enabled(w, "?LIST"));
    EXPECT_FALSE(windows.visible(w, "?PICFIELD"));
    EXPECT_EQ("", w.control("?Status:2").text);

    windows.rightClick(w, "?LIST", 1, 1);
    windows.type(w, "?PICFIELD", "@n10.2");
    EXPECT_EQ('R', w.control("?LIST").format.columns[0].justify);
    // Leaving the entry for Close keeps the picture.
    windows.rightClick(w, "?LIST", 1, 1);
    // Moving the focus only ends the entry. The button is not pressed, so the window stays open
    // for the steps that follow.
    windows.focus(w, "?CLOSEBUTTON");
    EXPECT_EQ("n10.2", w.control("?LIST").format.columns[0].picture);
    EXPECT_FALSE(windows.visible(w, "?PICFIELD"));

    // Ctrl with a right click over the reference column of row 2.
    host.clear();
    host.answer("Yes");
    // The key acts on the current cell, so row and column are picked first. The nested window's
    // title is made of the column's label and this row number.
    windows.pick(w, "?LIST", 2, 3);
    windows.key(w, Key::ctrl(Key::MouseRight));
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("View reference queue", host.shown()[0].box.caption);
    Window& nested = windows.window("Q:rows: 2");
    EXPECT_EQ("inner", rt::clip(windows.rows(nested, "?LIST")[0][0]));
    windows.press(nested, "?CLOSEBUTTON");
    // Row 1 refers to nothing: nothing is asked.
    windows.pick(w, "?LIST", 1, 3);
    windows.key(w, Key::ctrl(Key::MouseRight));
    // Still the one message from row 2.
    EXPECT_EQ(1u, host.shown().size());
    windows.press(w, "?CLOSEBUTTON");
    EXPECT_EQ(0u, windows.openCount());
}

TEST_F(QueueClassesTest, TheAttributesWindowSavesOnlyOnSaveAndViewNeedsSettings) {
    PROATTRIBUTECLASS settings;
    // Without INIT there are no settings to show: the call reports that and opens no window, so it
    // needs no windows.start.
    settings.VIEW();
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Attribute object not initialized", host.shown()[0].box.text);

    settings.INIT("browse", folder_.string());
    settings.ADD("ArrowAction", "24");
    settings.ADD("TabAction", "0");
    settings.SAVE();
    settings.SET("TabAction", "unsaved");  // dropped: the window starts from the file

    windows.start([&] { settings.EDIT(); });
    Window& w = windows.window("browse");
    EXPECT_EQ(1, windows.selection(w, "?WORKATTIBUTEQ"));
    windows.doubleClick(w, "?WORKATTIBUTEQ", 2);
    Window& edit = windows.window("Edit");
    EXPECT_EQ("TabAction:", edit.control("?ATTRIBUTEPROMPT").text);
    // The 0 comes from the saved file, not the "unsaved" set in memory just before.
    EXPECT_EQ("0", rt::clip(windows.screen(edit, "?EDITVALUE")));
    windows.type(edit, "?EDITVALUE", "8");
    windows.press(edit, "?OKBUTTON");
    // The edited row stays selected after the change, so work can go on from it.
    EXPECT_EQ(2, windows.selection(w, "?WORKATTIBUTEQ"));
    EXPECT_EQ("8", rt::clip(windows.rows(w, "?WORKATTIBUTEQ")[1][1]));
    windows.press(w, "?SAVEBUTTON");
    // Save reaches both places, the object's own value and the file. Up to that press the 8 was
    // only in the window's rows.
    EXPECT_EQ("8", settings.VALUE("TabAction"));
    const std::string saved = readFile(settings.FILENAME());
    EXPECT_NE(std::string::npos, saved.find("<value>8</value>"));

    windows.start([&] { settings.EDIT(); });
    Window& again = windows.window("browse");
    // Row 1 is selected when the window opens, so this edits ArrowAction without a pick.
    windows.press(again, "?EDITBUTTON");
    windows.type(windows.window("Edit"), "?EDITVALUE", "99");
    windows.press(windows.window("Edit"), "?OKBUTTON");
    // OK in the small window had only put 99 into the list; Cancel drops it, leaving the value at
    // 24 and the file unchanged to the byte.
    windows.press(again, "?CANCELBUTTON");
    EXPECT_EQ("24", settings.VALUE("ArrowAction"));
    EXPECT_EQ(saved, readFile(settings.FILENAME()));
}

TEST_F(QueueClassesTest, TheFieldPickerGivesAColumnARunOfColumnsOrTheTable) {
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    dictionary.SETFILEDEFQ(files);
    // ADDFIELD takes no table: a field belongs to the table added last, so each table's fields
    // have to follow it directly.
    dictionary.ADDFILE("ZtB10", "Breeds", "B10", "TOPSPEED");
    dictionary.ADDFIELD("BreedCode", "", "STRING", "@s3");
    dictionary.ADDFILE("ZtC10", "Animals", "C10", "TOPSPEED");
    for (const char* field : {"AnimalNumber", "Sex", "Name"})
        dictionary.ADDFIELD(field, "", "STRING", "@s10");

    // The string is both the starting choice and the result, and the open window works on this
    // local by reference. Every act therefore has to close the window before the return, which the
    // open count checks.
    const auto pick = [&](std::string start, const std::function<void(Window&)>& act) {
        windows.start([&] { PRODICTIONARYCLASS::SELECTFIELD(files, start, true); });
        act(windows.top());
        EXPECT_EQ(0u, windows.openCount());
        return start;
    };
    // A reference in the result finds its table and field.
    EXPECT_EQ("C10:Sex", pick("C10:SEX", [&](Window& w) {
                  // Found whatever the case: C10:SEX leads to the second table and second field,
                  // and comes back spelled as declared.
                  EXPECT_EQ(2, windows.selection(w, "?FILEQ"));
                  EXPECT_EQ(2, windows.selection(w, "?FIELDQ"));
                  windows.press(w, "?SELECTBUTTON");
              }));
    // Depends on the call before it, which left Sex as the last choice. The third select type
    // takes that row and those after it, so AnimalNumber is missing, and the new-line option puts
    // a line break after the comma.
    EXPECT_EQ("C10:Sex, \r\nC10:Name", pick("", [&](Window& w) {
                  EXPECT_FALSE(windows.visible(w, "?ONNEWLINE"));
                  windows.press(w, "?SELECTTYPE:3");
                  EXPECT_TRUE(windows.visible(w, "?ONNEWLINE"));
                  windows.press(w, "?ONNEWLINE");
                  windows.press(w, "?SELECTBUTTON");  // from the last choice's row on
              }));
    EXPECT_EQ("ZtB10.B10:BreedCode", pick("", [&](Window& w) {
                  windows.pick(w, "?FILEQ", 1);
                  windows.press(w, "?INCLUDETABLENAME");
                  // A double click on a field selects it, with no need for the select button.
                  windows.doubleClick(w, "?FIELDQ", 1);
              }));
    EXPECT_EQ("ZtC10", pick("", [&](Window& w) {
                  windows.pick(w, "?FILEQ", 2);
                  windows.press(w, "?SELECTFILEBUTTON");
              }));
    // Closing without a choice leaves the caller's text alone.
    EXPECT_EQ("kept", pick("kept", [&](Window& w) { windows.close(w); }));
}

// Copying to and from the sexes (a two-field file with a unique key).
class QueueCopyTest : public QueueClassesTest {
  protected:
    void SetUp() override {
        QueueClassesTest::SetUp();
        // The file's name is a global of the dictionary, so it has to point into the test's folder
        // before anything opens the file.
        dict::GLO::CS03 = (folder_ / "ZkS03").string();
    }
    // The queue's record: the file's 42 bytes, then a field of its own.
    static constexpr storage::FieldDeclaration kSexFields[] = {
        {.label = "Q:SEX", .type = FieldType::UShort, .offset = 0, .size = 2},
        {.label = "Q:DESCRIPTION", .type = FieldType::String, .offset = 2, .size = 40},
        {.label = "Q:MINE", .type = FieldType::String, .offset = 42, .size = 5},
    };
    // The x goes into the field that only the queue has. It lies beyond the file's 42 bytes, so it
    // must not come back when the file is read.
    static void addRow(RecordQueue& queue, int sex, const char* description) {
        queue.clearRecord();
        queue.setText(0, std::to_string(sex));
        queue.setText(1, description);
        queue.setText(2, "x");
        queue.add();
    }
    // Reads the file through COPYFROMFILE into a new queue, with no filter, and gives each row as
    // "sex description|own field". Nothing after the bar means the queue's x did not reach the
    // file.
    std::vector<std::string> fileRows() {
        RecordQueue back(kSexFields, 47);
        EXPECT_EQ(1, queues.COPYFROMFILE(dict::access(dict::indexOf(*dict::findFile("ZKS03"))), back, false));
        std::vector<std::string> rows;
        for (std::size_t i = 1; i <= back.records(); ++i) {
            back.get(i);
            rows.push_back(back.text(0) + " " + rt::clip(back.text(1)) + "|" + back.text(2));
        }
        return rows;
    }
    classlib::FileManager& sexes() { return dict::access(dict::indexOf(*dict::findFile("ZKS03"))); }
};

TEST_F(QueueCopyTest, RowsGoInAllOrNothingAndComeBackUnderAFilter) {
    RecordQueue queue(kSexFields, 47);
    // No file yet: nothing to read, and nothing is made by reading.
    EXPECT_EQ(1, queues.COPYFROMFILE(sexes(), queue, false));
    EXPECT_EQ(0u, queue.records());
    // Names are compared in upper case, so a file made under any spelling would be noticed.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_FALSE(rt::upper(entry.path().filename().string()).starts_with("ZKS03")) << entry.path();

    addRow(queue, 1, "Bull");
    addRow(queue, 2, "Cow");
    // With false as the last argument rows are added to what the file holds; true, used further
    // down, empties it first.
    EXPECT_EQ(1, queues.COPYTOFILE(sexes(), queue, false));
    EXPECT_EQ(0, sexes().OpenCount());  // opened here, closed again
    EXPECT_EQ((std::vector<std::string>{"1 Bull|", "2 Cow|"}), fileRows());

    // A duplicate key midway: that row is shown and the file keeps none of this call's rows,
    // not even the emptying asked for first.
    RecordQueue more(kSexFields, 47);
    addRow(more, 3, "Ox");
    addRow(more, 3, "Heifer");
    // The copy does not return until the window showing the refused row is closed, so its result
    // of 0 is checked inside the started call. The run empties the file, adds Ox under 3 and is
    // refused at Heifer, also 3; all of it is undone.
    windows.start([&] { EXPECT_EQ(0, queues.COPYTOFILE(sexes(), more, true)); });
    Window& shown = windows.window("#2 Add File");
    // The window lists the queue's rows; index 1 is the second one, the row named by #2 in the
    // title.
    EXPECT_EQ("Heifer", rt::clip(windows.rows(shown, "?LIST")[1][1]));
    windows.press(shown, "?CLOSEBUTTON");
    EXPECT_EQ((std::vector<std::string>{"1 Bull|", "2 Cow|"}), fileRows());

    // Emptied first and filled; a filter names the file's fields by label.
    RecordQueue fresh(kSexFields, 47);
    addRow(fresh, 4, "Steer");
    addRow(fresh, 5, "Calf");
    EXPECT_EQ(1, queues.COPYTOFILE(sexes(), fresh, true));
    RecordQueue filtered(kSexFields, 47);
    // The copy opens the file only for its own use, so a file already open has to keep the
    // caller's count of 1 afterwards. Closing it is then the caller's task.
    ASSERT_EQ(0, sexes().Open());  // the caller's own open stays
    EXPECT_EQ(1, queues.COPYFROMFILE(sexes(), filtered, false, "CS03:SEX > 4"));
    EXPECT_EQ(1, sexes().OpenCount());
    sexes().Close();
    ASSERT_EQ(1u, filtered.records());
    filtered.get(1);
    EXPECT_EQ("Calf", rt::clip(filtered.text(1)));

    host.clear();
    // A label the file does not have fails the copy as a whole. The queue still held Calf from the
    // copy before and ends up empty.
    EXPECT_EQ(0, queues.COPYFROMFILE(sexes(), filtered, false, "CS03:NOSUCHFIELD = 1"));
    EXPECT_EQ(0u, filtered.records());
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Evaluate Error", host.shown()[0].box.caption);

    // A queue shorter than the file's record is refused.
    static constexpr storage::FieldDeclaration kShort[] = {
        {.label = "Q:SEX", .type = FieldType::UShort, .offset = 0, .size = 2}};
    // The file's record needs 2 + 40 = 42 bytes at the front of the queue's record. The 47 bytes
    // used above are enough, these 2 are not.
    RecordQueue tooShort(kShort, 2);
    EXPECT_EQ(0, queues.COPYTOFILE(sexes(), tooShort, false));
    EXPECT_EQ("FileQ Size less than 42", host.shown().back().box.text);
}

}  // namespace
}  // namespace tablebrowser
