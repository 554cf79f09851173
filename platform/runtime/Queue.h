// Queues: typed in-memory lists worked through a record buffer, as procedures
// use them (set the buffer, ADD; GET into the buffer, change it, PUT).
//
// Guarantees:
// - Adding in key order puts a row after every row with an equal key, so rows
//   with equal keys stay in the order they were added; sort() is stable too.
// - Positions are 1-based; pointer() is the position of the row last read,
//   added or written (0 when none).
// - A failed operation returns false and leaves kEntryNotFound in the thread's
//   error status; a successful one clears it. The rows never change on failure.
// - changeHash() changes whenever any row is changed, added or removed, and not
//   when a row is written back unchanged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Text.h"

namespace rt {

inline constexpr int kEntryNotFound = 30;

namespace detail {
void queueSucceeded();
bool queueFailed();
inline constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;  // FNV-1a offset basis
std::uint64_t hashBytes(std::uint64_t hash, const void* bytes, std::size_t size);

// Texts compare as the system compares them (trailing blanks ignored); other
// values by their own order.
template <class Value>
int compareValues(const Value& a, const Value& b) {
    if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
        return compareText(std::string_view(a), std::string_view(b));
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}
}  // namespace detail

// An order over rows: one or more fields, each ascending or descending, the
// first deciding first. Also serves as the key of a keyed GET.
template <class Row>
class QueueOrder {
  public:
    using Compare = std::function<int(const Row&, const Row&)>;

    template <class Field>
    QueueOrder& ascending(Field Row::*field) {
        terms_.push_back(
            [field](const Row& a, const Row& b) { return detail::compareValues(a.*field, b.*field); });
        return *this;
    }
    template <class Field>
    QueueOrder& descending(Field Row::*field) {
        terms_.push_back(
            [field](const Row& a, const Row& b) { return -detail::compareValues(a.*field, b.*field); });
        return *this;
    }
    // A term of the caller's own (a computed value, a no-case comparison).
    QueueOrder& by(Compare compare) {
        terms_.push_back(std::move(compare));
        return *this;
    }

    int compare(const Row& a, const Row& b) const {
        for (const auto& term : terms_)
            if (int c = term(a, b); c != 0) return c;
        return 0;
    }
    bool empty() const { return terms_.empty(); }

  private:
    std::vector<Compare> terms_;
};

template <class Row>
class Queue {
  public:
    // The record buffer.
    Row& buffer() { return buffer_; }
    const Row& buffer() const { return buffer_; }

    std::size_t records() const { return rows_.size(); }
    std::size_t pointer() const { return pointer_; }

    // ADD: the buffer at the end.
    void add() { insertAt(rows_.size()); }
    // ADD at a 1-based position; a position past the end adds at the end.
    bool add(std::size_t position) {
        if (position == 0) return detail::queueFailed();
        insertAt(std::min(position - 1, rows_.size()));
        return true;
    }
    // ADD in key order, after every row with an equal key.
    void add(const QueueOrder<Row>& order) {
        auto it = std::upper_bound(rows_.begin(), rows_.end(), buffer_,
                                   [&](const Row& a, const Row& b) { return order.compare(a, b) < 0; });
        insertAt(static_cast<std::size_t>(it - rows_.begin()));
    }

    // GET by 1-based position into the buffer.
    bool get(std::size_t position) {
        if (position == 0 || position > rows_.size()) return detail::queueFailed();
        pointer_ = position;
        buffer_ = rows_[position - 1];
        detail::queueSucceeded();
        return true;
    }
    // GET the first row whose key equals the buffer's.
    bool get(const QueueOrder<Row>& key) {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (key.compare(rows_[i], buffer_) == 0) return get(i + 1);
        return detail::queueFailed();
    }

    // PUT: the buffer back over the row last read.
    bool put() {
        if (pointer_ == 0 || pointer_ > rows_.size()) return detail::queueFailed();
        rows_[pointer_ - 1] = buffer_;
        detail::queueSucceeded();
        return true;
    }
    // PUT and move the row to its place in the order (after its equals).
    bool put(const QueueOrder<Row>& order) {
        if (pointer_ == 0 || pointer_ > rows_.size()) return detail::queueFailed();
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pointer_ - 1));
        add(order);
        return true;
    }

    // DELETE the row last read.
    bool remove() {
        if (pointer_ == 0 || pointer_ > rows_.size()) return detail::queueFailed();
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pointer_ - 1));
        pointer_ = 0;
        detail::queueSucceeded();
        return true;
    }

    // FREE: every row gone.
    void free() {
        rows_.clear();
        pointer_ = 0;
    }

    // SORT, stable.
    void sort(const QueueOrder<Row>& order) {
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](const Row& a, const Row& b) { return order.compare(a, b) < 0; });
        pointer_ = 0;
    }

    // POSITION: where the buffer's key is in a queue kept in that order: the
    // first row not before it (records() + 1 when every row is before it).
    std::size_t position(const QueueOrder<Row>& key) const {
        auto it = std::lower_bound(rows_.begin(), rows_.end(), buffer_,
                                   [&](const Row& a, const Row& b) { return key.compare(a, b) < 0; });
        return static_cast<std::size_t>(it - rows_.begin()) + 1;
    }

    // A hash of the whole content, in order. Rows must be trivially copyable
    // without padding (fixed-width record layouts) or the caller gives a
    // function that hashes one row.
    std::uint64_t changeHash() const {
        static_assert(std::has_unique_object_representations_v<Row>,
                      "give changeHash a row hash for rows with padding or owned memory");
        return changeHash(
            [](const Row& row) { return detail::hashBytes(detail::kHashStart, &row, sizeof row); });
    }
    template <class RowHash>
    std::uint64_t changeHash(RowHash rowHash) const {
        std::uint64_t hash = detail::kHashStart;
        std::uint64_t count = rows_.size();
        hash = detail::hashBytes(hash, &count, sizeof count);
        for (const auto& row : rows_) {
            std::uint64_t h = rowHash(row);
            hash = detail::hashBytes(hash, &h, sizeof h);
        }
        return hash;
    }

    // Plain reading, for loops and tests (1-based like the rest).
    const Row& at(std::size_t position) const { return rows_.at(position - 1); }
    const std::vector<Row>& rows() const { return rows_; }

  private:
    void insertAt(std::size_t index) {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), buffer_);
        pointer_ = index + 1;
        detail::queueSucceeded();
    }

    Row buffer_{};
    std::vector<Row> rows_;
    std::size_t pointer_ = 0;
};

}  // namespace rt
