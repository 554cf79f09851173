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
#include "tests/legacy/common/LegacyFiles.h"

namespace tarnholt {

using Row = legacytest::Row;

inline void writeTable(const std::string& folder, legconv::TarnHoltTable table, const std::vector<Row>& rows) {
    auto tables = legconv::tarnHoltSources(folder, true);
    legacytest::writeRows(*tables[table], rows);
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
