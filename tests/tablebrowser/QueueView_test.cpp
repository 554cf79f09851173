// The queue viewer: each column's picture worked out from its values, the
// record view of the highlighted row, and the export of the whole queue.
#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

using storage::FieldType;

// Opens PROQCLASS's viewer windows over small queues held in memory and reads their controls
// through a HeadlessHost. start runs VIEW or VIEWRECORD up to the point where the window waits;
// the test then picks, presses and closes by control name. Answers for popups and file dialogs
// must be lined up before the press that asks for them, while message boxes land in the base
// fixture's host.
constexpr storage::FieldDeclaration kFields[] = {
    {.label = "Q:DAY", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "Q:COUNT", .type = FieldType::Long, .offset = 4, .size = 4},
    {.label = "Q:AMOUNT", .type = FieldType::Real, .offset = 8, .size = 8},
    {.label = "Q:REMARK", .type = FieldType::String, .offset = 16, .size = 300},
};
// The size covers the whole array: three numbers of 4 bytes take 12, so the next field starts at
// 12 and the record is 16 long.
constexpr storage::FieldDeclaration kArrayFields[] = {
    {.label = "R:AMOUNTS", .type = FieldType::Long, .offset = 0, .size = 12, .dims = {3, 0, 0, 0}},
    {.label = "R:WHEN", .type = FieldType::Long, .offset = 12, .size = 4},
};

class QueueViewTest : public testsupport::DataSetFolderTest {
  protected:
    classlib::HeadlessHost windows;
    PROQCLASS queues;
};

TEST_F(QueueViewTest, EachColumnTakesThePictureItsValuesCallFor) {
    RecordQueue queue(kFields, 316);
    const std::string longRemark(30, 'x');
    // 54425 and 90949 are 1 January 1950 and 31 December 2049, both to be taken as days. The
    // amounts have one and three decimals and the remarks 30 and 5 characters, so the larger must
    // decide the picture: n-15.3 and s30, not the field's 300 bytes.
    for (const auto& [day, count, amount, remark] :
         {std::tuple{54425, 0, "1.5", longRemark.c_str()}, {90949, 7, "2.125", "short"}}) {
        queue.clearRecord();
        queue.setText(0, std::to_string(day));
        queue.setText(1, std::to_string(count));
        queue.setText(2, amount);
        queue.setText(3, remark);
        queue.add();
    }
    windows.start([&] { queues.VIEW(queue, "Numbers"); });
    classlib::Window& w = windows.window("Numbers");
    const auto& columns = w.control("?LIST").format.columns;
    ASSERT_EQ(4u, columns.size());
    EXPECT_EQ("Q:day", columns[0].heading);
    EXPECT_EQ("d06", columns[0].picture);
    EXPECT_EQ(50, columns[0].width);
    EXPECT_EQ("n-15", columns[1].picture);  // 0 and 7 are no dates
    EXPECT_EQ("n-15.3", columns[2].picture);
    EXPECT_EQ("s30", columns[3].picture);
    EXPECT_EQ("Row 1 / 2", w.control("?Status:1").text);
    windows.pick(w, "?LIST", 2);
    EXPECT_EQ("Row 2 / 2", w.control("?Status:1").text);

    windows.answerPopup(1);
    const std::string file = (folder_ / "numbers.csv").string();
    windows.answerFile(file);
    windows.press(w, "?EXPORTBUTTON");
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ("Exported", host.shown().back().box.caption);
    windows.press(w, "?CLOSEBUTTON");
    EXPECT_FALSE(windows.isOpen("Numbers"));
}

TEST_F(QueueViewTest, TheRecordViewNamesEachElementAndShowsDaysAsDates) {
    RecordQueue queue(kArrayFields, 16);
    queue.clearRecord();
    unsigned char* record = queue.record();
    const std::int32_t values[] = {5, 6, 7};
    // The elements are copied straight into the queue's record buffer, which RecordRef then points
    // to; no row is added, as VIEWRECORD needs just the bytes.
    std::memcpy(record, values, 12);
    const std::int32_t day = 73051;  // 30 December 2000
    std::memcpy(record + 12, &day, 4);
    windows.start([&] { queues.VIEWRECORD(RecordRef{kArrayFields, record, 16}, "One", true); });
    classlib::Window& w = windows.window("One");
    const auto rows = windows.rows(w, "?LIST");
    // Three array elements and one day make four rows.
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("Amounts_1", rt::clip(rows[0][0]));
    EXPECT_EQ("Amounts_3", rt::clip(rows[2][0]));
    EXPECT_EQ("73051 (30/12/2000)", rt::clip(rows[3][1]));
    windows.close(w);

    // A queue with an array field is not viewed.
    windows.start([&] { queues.VIEW(queue, "Arrays"); });
    EXPECT_FALSE(windows.isOpen("Arrays"));
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ("Exit", host.shown().back().box.caption);
}

}  // namespace
}  // namespace tablebrowser
