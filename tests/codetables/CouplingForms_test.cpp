// The coupling forms with their marking pickers: marks set with the keypad
// plus, one OK coupling the form's own code and every marked one, a blank own
// code, a pair coupled twice, and the marks an opening form resets.
#include <gtest/gtest.h>

#include <algorithm>

#include "codetables/Vlk02.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

// Every test starts with ailment RW and four treatments, none of them marked. couple() drives the
// windows as a user would, and couplings() reads back what OK stored in ZTV12.
class CouplingFormsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZTV10, {{"V10:AILMENTCODE", "RW"}, {"V10:AILMENTDESCRIPTION", "Redwater"}});
        // The tests address picker rows by number and count on BER, IMI, OXY, TET being rows 1 to
        // 4; a code added between them would shift the rows the cases name.
        for (const char* code : {"BER", "IMI", "OXY", "TET"})
            add(file::ZTV11,
                {{"V11:TREATMENTCODE", code}, {"V11:TREATMENTDESCRIPTION", code}, {"V11:MARKRECORDS", "0"}});
    }
    // Pairs the two columns by position, which needs both reads to return the records in the same
    // order, and sorts the result so that the order in which OK stored the couplings does not
    // matter.
    std::vector<std::string> couplings() {
        const auto treatments = column(file::ZTV12, "V12:TREATMENTCODE");
        const auto usage = column(file::ZTV12, "V12:USAGEINSTRUCTIONS");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < treatments.size(); ++i) out.push_back(treatments[i] + ":" + usage[i]);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Opens the coupling form from the ailment list's Add, marks `marked` in
    // its picker (opened by the lookup button), types `code` and OK.
    void couple(const std::vector<int>& markedRows, const char* code, const char* usage,
                bool expectClosed = true) {
        Window& list = start(vlk02::Ailments, "Ailments File");
        host_.press(list, "?Add");
        Window& form = host_.window("Edit Treatment Couplings for (RW) Redwater");
        if (!markedRows.empty()) {
            host_.press(form, "?Lookup");
            Window& picker = host_.window("Select Treatments for (RW) Redwater");
            for (int row : markedRows) {
                // The key works on the selected row, so each row is picked first and its tick
                // checked before the next is touched.
                host_.pick(picker, "?Browse:1", row);
                host_.key(picker, 107);
                EXPECT_EQ(picker.cellIcon(picker.find("?Browse:1"), row, 4), 1);  // "Mark": the tick
            }
            host_.press(picker, "?Close");
        }
        host_.type(form, "?V12:TREATMENTCODE", code);
        host_.type(form, "?V12:USAGEINSTRUCTIONS", usage);
        host_.press(form, "?OK");
        // A refused OK must leave the form open; it is then cancelled so that the list beneath it
        // can be closed.
        EXPECT_EQ(!host_.isOpen("Edit Treatment Couplings for (RW) Redwater"), expectClosed);
        if (!expectClosed) host_.press(form, "?Cancel");
        host_.press(list, "?Close");
    }
};

TEST_F(CouplingFormsTest, OneOkCouplesTheOwnCodeAndEveryMarkedOne) {
    struct Case {
        const char* what;
        std::vector<int> marked;  // picker rows: BER, IMI, OXY, TET
        const char* code;
        std::vector<std::string> after;
    } cases[] = {
        {"own code only", {}, "oxy", {"OXY:5 ml"}},
        {"own code and two marked", {1, 4}, "OXY", {"BER:5 ml", "OXY:5 ml", "TET:5 ml"}},
        {"the own code marked too is coupled once", {3}, "OXY", {"OXY:5 ml"}},
        {"a blank own code couples the marked only", {2}, "", {"IMI:5 ml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, OXY from the first case would make the second a duplicate pair. The marks
        // are not cleared here: if BER and TET stayed marked from the second case, the third would
        // store them too.
        emptyFile(access(file::ZTV12));
        couple(c.marked, c.code, "5 ml");
        EXPECT_EQ(couplings(), c.after);
    }
}

TEST_F(CouplingFormsTest, APairCoupledAlreadyIsRefusedAndNoMarkedCouplingStays) {
    add(file::ZTV12,
        {{"V12:AILMENTCODE", "RW"}, {"V12:TREATMENTCODE", "OXY"}, {"V12:USAGEINSTRUCTIONS", "old"}});
    // Row 1 is BER, a new pair, yet it must not be stored once OXY is refused.
    couple({1}, "OXY", "new", false);
    EXPECT_EQ(couplings(), std::vector<std::string>{"OXY:old"});
}

TEST_F(CouplingFormsTest, OpeningAFormLeavesOnlyItsOwnCodeMarked) {
    add(file::ZTV12, {{"V12:AILMENTCODE", "RW"}, {"V12:TREATMENTCODE", "IMI"}});
    for (const char* code : {"BER", "TET"}) {
        access(file::ZTV11).Open();
        access(file::ZTV11).ClearBuffer();
        V11().TREATMENTCODE = code;
        ASSERT_EQ(access(file::ZTV11).Fetch(0), 0);
        V11().MARKRECORDS = 1;
        ASSERT_EQ(access(file::ZTV11).Update(), 0);
        access(file::ZTV11).Close();
    }
    Window& list = start(vlk02::Ailments, "Ailments File");
    host_.press(list, "?ChangeCoupling");
    Window& form = host_.window("Edit Treatment Couplings for (RW) Redwater");
    // Read before the picker opens, so the form itself must have reset the marks in the file: BER
    // and TET fall to 0, and IMI, the coupling's own code, becomes 1.
    EXPECT_EQ(column(file::ZTV11, "V11:MARKRECORDS"), (std::vector<std::string>{"0", "1", "0", "0"}));
    host_.press(form, "?Lookup");
    Window& picker = host_.window("Select Treatments for (RW) Redwater");
    std::vector<int> ticks;
    for (int row = 1; row <= 4; ++row) ticks.push_back(picker.cellIcon(picker.find("?Browse:1"), row, 4));
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 0, 0}));
    host_.press(picker, "?Close");
    host_.press(form, "?Cancel");
    host_.press(list, "?Close");
}

}  // namespace
