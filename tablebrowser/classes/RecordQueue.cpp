// A queue of packed records described by field declarations.
#include "tablebrowser/classes/RecordQueue.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/ViewFile.h"
#include "platform/runtime/Queue.h"
#include "platform/runtime/Text.h"

namespace tablebrowser {

// Stores rows as byte strings of one length and reads or writes their fields by declared offset,
// size and type. Field methods touch only the buffer; add, insert and put copy it into the rows,
// and get copies a row back. The pointer, set by add, insert and get, picks the row that put and
// remove work on.
bool isQueueReference(const storage::FieldDeclaration& field) {
    return field.picture == kQueueReference && field.size == sizeof(RecordQueue*);
}

// The declarations are not copied, so their array must outlive the queue, and each field must lie
// within recordLength.
RecordQueue::RecordQueue(std::span<const storage::FieldDeclaration> fields, std::size_t recordLength)
    : fields_(fields), buffer_(recordLength) {
    clearRecord();
}

void RecordQueue::clearRecord() {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    for (const auto& field : fields_)
        if (field.type == storage::FieldType::String)
            std::memset(buffer_.data() + field.offset, ' ', field.size);
}

std::string RecordQueue::text(std::size_t field) const {
    const auto& declaration = fields_[field];
    // Tested before the type, since a reference is declared Real and its pointer bytes would
    // otherwise be read as a number. A queue of three rows shows as "Queue (3)".
    if (isQueueReference(declaration)) {
        const RecordQueue* queue = referencedQueue(field);
        return queue ? "Queue (" + std::to_string(queue->records()) + ")" : std::string();
    }
    if (declaration.type == storage::FieldType::Group)
        return rt::clip(std::string_view(reinterpret_cast<const char*>(buffer_.data()) + declaration.offset,
                                         declaration.size));
    return classlib::ViewFile::fieldText(declaration, buffer_.data());
}

void RecordQueue::setText(std::size_t field, std::string_view text) {
    const auto& declaration = fields_[field];
    if (isQueueReference(declaration)) return;  // a reference is never made from text
    if (declaration.type == storage::FieldType::Group) {
        unsigned char* p = buffer_.data() + declaration.offset;
        // Blanks first, so short text is padded and long text cut: in a field of 5, "ab" gets
        // three blanks and "abcdefg" becomes "abcde".
        std::memset(p, ' ', declaration.size);
        std::memcpy(p, text.data(), std::min<std::size_t>(text.size(), declaration.size));
        return;
    }
    classlib::ViewFile::setFieldText(declaration, buffer_.data(), text);
}

bool RecordQueue::numeric(std::size_t field) const {
    return !isQueueReference(fields_[field]) && classlib::ViewFile::numericField(fields_[field]);
}

RecordQueue* RecordQueue::referencedQueue(std::size_t field) const {
    if (field >= fields_.size() || !isQueueReference(fields_[field])) return nullptr;
    RecordQueue* queue = nullptr;
    // memcpy because a packed offset need not be aligned for a pointer.
    std::memcpy(&queue, buffer_.data() + fields_[field].offset, sizeof queue);
    return queue;
}

void RecordQueue::setReferencedQueue(std::size_t field, RecordQueue* queue) {
    if (field >= fields_.size() || !isQueueReference(fields_[field])) return;
    std::memcpy(buffer_.data() + fields_[field].offset, &queue, sizeof queue);
}

std::string RecordQueue::columnName(std::size_t field) const {
    std::string_view label = fields_[field].label;
    // Only the part up to the first colon goes: "A:B:C" becomes "b:c".
    if (const auto colon = label.find(':'); colon != std::string_view::npos) label.remove_prefix(colon + 1);
    return rt::lower(label);
}

int RecordQueue::find(std::string_view label) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (rt::equalNoCase(fields_[i].label, label)) return static_cast<int>(i);
    return -1;
}

void RecordQueue::add() {
    rows_.push_back(buffer_);
    pointer_ = rows_.size();
}

void RecordQueue::insert(std::size_t position) {
    // With three rows, position 0 inserts at 1 and position 9 appends at 4.
    position = std::clamp<std::size_t>(position, 1, rows_.size() + 1);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position - 1), buffer_);
    pointer_ = position;
}

bool RecordQueue::get(std::size_t position) {
    if (position < 1 || position > rows_.size()) return false;
    buffer_ = rows_[position - 1];
    pointer_ = position;
    return true;
}

bool RecordQueue::put() {
    if (pointer_ < 1 || pointer_ > rows_.size()) return false;
    rows_[pointer_ - 1] = buffer_;
    return true;
}

bool RecordQueue::remove() {
    if (pointer_ < 1 || pointer_ > rows_.size()) return false;
    // The pointer stays, so after removing row 2 of 3 it stands on the former row 3. After
    // removing the last row it is past the end, and put and remove fail until it is set again.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pointer_ - 1));
    return true;
}

void RecordQueue::free() {
    rows_.clear();
    pointer_ = 0;
}

std::uint64_t RecordQueue::changeHash() const {
    std::uint64_t hash = rt::detail::kHashStart;
    const std::size_t count = rows_.size();
    hash = rt::detail::hashBytes(hash, &count, sizeof count);
    // A reference field counts by its pointer bytes, so changes inside the queue it refers to do
    // not show.
    for (const auto& row : rows_) hash = rt::detail::hashBytes(hash, row.data(), row.size());
    return hash;
}

}  // namespace tablebrowser
