// A queue of packed records described by field declarations, so that code
// which knows nothing of a queue's row type can write, read, view and copy it
// field by field: the queue files of PROQCLASS and the named settings rest on
// it. Rows are worked through one record buffer, as every queue is: set the
// buffer, add; get a row into the buffer, change it, put it back.
//
// Guarantees: positions are 1-based; a failed get, put or delete changes no
// row; changeHash() changes whenever a row is added, removed or changed, and
// not when a row is written back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Declaration.h"

namespace tablebrowser {

// Any record as code that knows nothing of its type sees it: its fields'
// declarations and its buffer (a data file's record, a queue's row buffer).
struct RecordRef {
    std::span<const storage::FieldDeclaration> fields;
    unsigned char* buffer = nullptr;
    std::size_t length = 0;
};

class RecordQueue;

// The picture that declares a field as a reference to another queue: an
// 8-byte field (declared Real, so a cleared record holds no reference) whose
// bytes are a `RecordQueue*`. Viewers offer the queue it refers to.
inline constexpr std::string_view kQueueReference = "&Q";
bool isQueueReference(const storage::FieldDeclaration& field);

class RecordQueue {
  public:
    RecordQueue(std::span<const storage::FieldDeclaration> fields, std::size_t recordLength);

    std::span<const storage::FieldDeclaration> fields() const { return fields_; }
    std::size_t recordLength() const { return buffer_.size(); }

    unsigned char* record() { return buffer_.data(); }
    const unsigned char* record() const { return buffer_.data(); }
    // Text fields blank, numbers zero.
    void clearRecord();

    // Field i (0-based) of the buffer as plain value text, and assigned from
    // text with conversion to its type.
    std::string text(std::size_t field) const;
    void setText(std::size_t field, std::string_view text);
    bool numeric(std::size_t field) const;
    // The queue a reference field of the buffer refers to (null: none, or no reference field).
    RecordQueue* referencedQueue(std::size_t field) const;
    void setReferencedQueue(std::size_t field, RecordQueue* queue);
    // The name a file gives the field: its label in lower case without prefix.
    std::string columnName(std::size_t field) const;
    // The field's index by label, without regard to case; -1 when none.
    int find(std::string_view label) const;

    std::size_t records() const { return rows_.size(); }
    std::size_t pointer() const { return pointer_; }
    void add();
    // Adds the buffer as row `position` (1-based), the rows from there on moving down.
    void insert(std::size_t position);
    bool get(std::size_t position);
    bool put();
    bool remove();
    void free();
    std::uint64_t changeHash() const;

  private:
    std::span<const storage::FieldDeclaration> fields_;
    std::vector<unsigned char> buffer_;
    std::vector<std::vector<unsigned char>> rows_;
    std::size_t pointer_ = 0;
};

}  // namespace tablebrowser
