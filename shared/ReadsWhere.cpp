// Field conditions on a walk (see ReadsWhere.h).
#include "shared/ReadsWhere.h"

#include <memory>
#include <utility>

#include "platform/storage/KeyedFile.h"
#include "shared/FileListWindow.h"

namespace shared {

// When the file cannot be opened, file_ stays null and set_ false. set_ turns true only when the
// file accepts the condition, so the destructor touches the file only if there is something to
// remove.
ReadsWhere::ReadsWhere(dict::FileAccessClass& file, storage::FieldCondition condition) : file_(nullptr) {
    if (file.UseFile() != 0 || !file.File()) return;
    file_ = file.File();
    set_ = file_->setCondition(std::make_shared<const storage::FieldCondition>(std::move(condition))) == 0;
}

ReadsWhere::~ReadsWhere() {
    // Clears the condition without restoring an earlier one, so two of these objects on the same
    // file do not nest.
    if (set_) file_->setCondition(nullptr);
}

storage::FieldCondition fieldIs(std::string_view field, storage::FieldCondition::Op op, std::int64_t number) {
    storage::FieldCondition c;
    c.field = fieldIndex(std::string(field));
    c.op = op;
    c.number = number;
    return c;
}

// isText marks that the comparison uses text and not number.
storage::FieldCondition fieldIs(std::string_view field, storage::FieldCondition::Op op, std::string text) {
    storage::FieldCondition c;
    c.field = fieldIndex(std::string(field));
    c.op = op;
    c.isText = true;
    c.text = std::move(text);
    return c;
}

// Operands may be groups themselves, so an anyOf can stand inside an allOf.
storage::FieldCondition allOf(std::vector<storage::FieldCondition> operands) {
    storage::FieldCondition c;
    c.kind = storage::FieldCondition::Kind::And;
    c.operands = std::move(operands);
    return c;
}

storage::FieldCondition anyOf(std::vector<storage::FieldCondition> operands) {
    storage::FieldCondition c;
    c.kind = storage::FieldCondition::Kind::Or;
    c.operands = std::move(operands);
    return c;
}

}  // namespace shared
