// Conditions on a keyed file's own fields that SQLite tests while a walk
// reads the file, so a walk that looks at few of a large file's records
// reads only those.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/storage/FieldCondition.h"

namespace storage {
class KeyedFile;
}

namespace shared {

// While it lasts, reads of the file in order return only the records the
// condition holds for, tested by SQLite before a record is read. Nothing else
// may read that file in order meanwhile. A condition the file cannot test
// leaves every record to the walk.
class ReadsWhere {
  public:
    ReadsWhere(dict::FileAccessClass& file, storage::FieldCondition condition);
    ~ReadsWhere();
    ReadsWhere(const ReadsWhere&) = delete;
    ReadsWhere& operator=(const ReadsWhere&) = delete;

  private:
    storage::KeyedFile* file_;
    bool set_ = false;
};

// A comparison of the field "PREFIX:NAME" with a number or a text.
storage::FieldCondition fieldIs(std::string_view field, storage::FieldCondition::Op op, std::int64_t number);
storage::FieldCondition fieldIs(std::string_view field, storage::FieldCondition::Op op, std::string text);
// Both, or either, of the conditions.
storage::FieldCondition allOf(std::vector<storage::FieldCondition> operands);
storage::FieldCondition anyOf(std::vector<storage::FieldCondition> operands);

}  // namespace shared
