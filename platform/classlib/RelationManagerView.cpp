// A view whose writes go through a relation manager.
#include "platform/classlib/RelationManagerView.h"

#include <cstring>
#include <stdexcept>

#include "platform/runtime/ErrorClass.h"
#include "platform/storage/Errors.h"

namespace classlib {

RelationManagerView::RelationManagerView(RelationManager& relation, std::vector<int> fields)
    : relation_(relation), file_(relation.Me()) {
    file_.UseFile(use_type::Uses);
    // Lists page through a key order; line files and the recorder's tables have none.
    if (!file_.File()) throw std::invalid_argument("a list view needs a keyed file");
    rows_ = std::make_unique<ViewFile>(*file_.File(), std::move(fields));
}

void RelationManagerView::load(const ViewRow& row) {
    // A row read for its fields alone: the record is read whole as the file
    // is placed on it, once.
    if (!readOnly_ && row.image.empty() && !row.anchor.empty() &&
        file_.TryReget(row.anchor) == level::Benign) {
        relation_.Save();
        rows_->loadRead(row);
        std::memcpy(file_.Buffer(), file_.File()->record(), file_.RecordLength());
        return;
    }
    rows_->load(row);
    if (readOnly_) {
        std::memcpy(file_.Buffer(), file_.File()->record(), file_.RecordLength());
        return;
    }
    const std::vector<unsigned char> image(file_.File()->record(),
                                           file_.File()->record() + file_.RecordLength());
    if (!row.anchor.empty() && file_.TryReget(row.anchor) == level::Benign) relation_.Save();
    std::memcpy(file_.Buffer(), image.data(), image.size());
}

ViewRow RelationManagerView::current() const {
    std::memcpy(file_.File()->record(), file_.Buffer(), file_.RecordLength());
    return rows_->current();
}

void RelationManagerView::clearBuffer() {
    rows_->clearBuffer();
    file_.ClearBuffer();
}

int RelationManagerView::result(int rc) const {
    if (rc == level::Benign) {
        rt::clearError();
        return 0;
    }
    const int code = file_.GetError() ? file_.GetError() : storage::SystemError;
    rt::setError(code, std::string(storage::errorText(code)));
    return code;
}

int RelationManagerView::refused() const {
    rt::setError(storage::AccessDenied, std::string(storage::errorText(storage::AccessDenied)));
    return storage::AccessDenied;
}

// The view's place of the record now in the buffer, so the list finds it again.
void RelationManagerView::anchorBuffer() {
    ViewRow row = current();
    storage::KeyedFile& file = *file_.File();
    const std::vector<unsigned char> image(file_.Buffer(), file_.Buffer() + file_.RecordLength());
    row.anchor.clear();
    // An order no key gives finds its rows by their records: any key's place does.
    const int key = rows_->key() >= 0                                             ? rows_->key()
                    : rows_->temporaryOrder() && !file.declaration().keys.empty() ? 0
                                                                                  : -1;
    if (key >= 0 && file.setFromRecord(key) == 0)
        while (file.next() == 0)
            if (std::memcmp(file.record(), image.data(), image.size()) == 0) {
                row.anchor = file.position();
                break;
            }
    std::memcpy(file.record(), image.data(), image.size());
    rows_->load(row);
}

int RelationManagerView::add() {
    if (readOnly_) return refused();
    lastAdd_ = true;
    const int rc = file_.TryInsert();
    if (rc == level::Benign) {
        anchorBuffer();
    } else if (file_.GetError() == 0) {
        file_.ValidateRecord();  // a field check refused it: show which
    }
    return result(rc);
}

int RelationManagerView::put() {
    if (readOnly_) return refused();
    lastAdd_ = false;
    relation_.ReportWriteErrors = false;
    const int rc = relation_.Update(true);
    relation_.ReportWriteErrors = true;
    if (rc == level::Benign) anchorBuffer();
    return result(rc);
}

int RelationManagerView::remove() {
    if (readOnly_) return refused();
    return result(relation_.Delete(false));
}

std::string RelationManagerView::duplicateKeyName() const {
    storage::KeyedFile& file = *file_.File();
    const auto& keys = file.declaration().keys;
    const std::vector<unsigned char> kept(file.record(), file.record() + file.recordLength());
    std::string name;
    for (std::size_t k = 0; k < keys.size() && name.empty(); ++k) {
        if (!keys[k].isUnique()) continue;
        std::memcpy(file.record(), file_.Buffer(), file_.RecordLength());
        // A new record duplicates any record with its key; a changed one any other.
        const bool found =
            lastAdd_ ? file.get(static_cast<int>(k)) == 0 : file.duplicate(static_cast<int>(k));
        if (found) name = file_.KeyDescription(static_cast<int>(k));
    }
    std::memcpy(file.record(), kept.data(), kept.size());
    return name;
}

}  // namespace classlib
