// A source table's columns read by name: whatever the letter case, and each
// by its own name when one text holds one name and then another.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "legacy/common/SourceTable.h"

namespace {

const legacy::SourceColumn kColumns[] = {
    {"IDNR", 'C', 12}, {"NAAM", 'C', 20}, {"MASSA", 'N', 4}, {"GEBDAT", 'D', 8}};

TEST(SourceTableTest, EachColumnByItsName) {
    legacy::SourceTable table("Test", "TST", kColumns);
    table.setText("IDNR", "A1");
    table.setText("NAAM", "Bella");
    table.setNumber("MASSA", 35);
    table.setNumber("GEBDAT", 73000);
    EXPECT_EQ(table.text("idnr"), "A1");
    EXPECT_EQ(table.number("Massa"), 35);
    // One text naming one column, then another, read each time as it reads.
    std::string name = "IDNR";
    for (int round = 0; round < 3; ++round) {
        name = "IDNR";
        EXPECT_EQ(table.text(name), "A1");
        name = "NAAM";
        EXPECT_EQ(table.text(name), "Bella");
        name = "GEBDAT";
        EXPECT_EQ(table.number(name), 73000);
    }
    EXPECT_THROW(table.text("NONE"), std::logic_error);
}

}  // namespace
