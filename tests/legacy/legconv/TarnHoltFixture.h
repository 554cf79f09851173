// Tarn Holt tables written for a test: each row gives the columns it sets,
// text columns as text and number columns as their digits; the rest stay
// blank or 0.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "legacy/legconv/TarnHoltSources.h"
#include "tests/codetables/CodeTableTest.h"

namespace tarnholt {

using Row = std::map<std::string, std::string>;

inline void writeTable(const std::string& folder, legconv::TarnHoltTable table, const std::vector<Row>& rows) {
    auto tables = legconv::tarnHoltSources(folder, true);
    legacy::SourceTable& t = *tables[table];
    ASSERT_EQ(t.file().Open(), 0) << t.label();
    for (const Row& row : rows) {
        t.file().ClearBuffer();
        for (const auto& [column, value] : row) {
            bool text = false;
            for (const auto& f : t.declaration().fields)
                if (f.label.substr(f.label.find(':') + 1) == column) text = f.type == storage::FieldType::String;
            if (text)
                t.setText(column, value);
            else
                t.setNumber(column, std::stod(value));
        }
        ASSERT_EQ(t.file().Insert(), 0) << t.label();
    }
    t.file().Close();
}

// A fresh data set with a folder of exported tables beside it.
class TarnHoltTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        exported_ = (folder_ / "export").string();
        std::filesystem::create_directories(exported_);
    }
    std::string exported_;
};

}  // namespace tarnholt
