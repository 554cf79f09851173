// The view over a keyed data file (see ViewFile.h).
#include "platform/classlib/ViewFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/classlib/FieldConditionOf.h"
#include "platform/expr/Bind.h"
#include "platform/expr/BindingTable.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Text.h"

namespace classlib {

using storage::FieldDeclaration;
using storage::FieldType;

namespace {

template <class T>
T readAs(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
template <class T>
void writeAs(unsigned char* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// Restores the record buffer when a read is done with it.
class KeepBuffer {
public:
    explicit KeepBuffer(storage::KeyedFile& file)
        : file_(file), image_(file.record(), file.record() + file.recordLength()) {}
    ~KeepBuffer() { std::memcpy(file_.record(), image_.data(), image_.size()); }
    const std::vector<unsigned char>& image() const { return image_; }

private:
    storage::KeyedFile& file_;
    std::vector<unsigned char> image_;
};

std::uint64_t identity(const std::string& anchor) {
    return anchor.empty() ? 0 : (std::hash<std::string>{}(anchor) | 1u);
}

}  // namespace

bool ViewFile::numericField(const FieldDeclaration& field) {
    return field.type != FieldType::String && field.type != FieldType::CString && field.type != FieldType::PString &&
           field.type != FieldType::Memo && field.type != FieldType::Blob && field.type != FieldType::Group;
}

std::string ViewFile::fieldText(const FieldDeclaration& field, const unsigned char* record) {
    const unsigned char* p = record + field.offset;
    switch (field.type) {
        case FieldType::String: return rt::clip(std::string_view(reinterpret_cast<const char*>(p), field.size));
        case FieldType::CString: return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), field.size));
        case FieldType::PString: return std::string(reinterpret_cast<const char*>(p) + 1, std::min<std::size_t>(p[0], field.size - 1));
        case FieldType::Byte: return std::to_string(p[0]);
        case FieldType::Short: return std::to_string(readAs<std::int16_t>(p));
        case FieldType::UShort: return std::to_string(readAs<std::uint16_t>(p));
        case FieldType::Long: case FieldType::Date: case FieldType::Time: return std::to_string(readAs<std::int32_t>(p));
        case FieldType::ULong: return std::to_string(readAs<std::uint32_t>(p));
        case FieldType::SReal: return rt::Decimal(readAs<float>(p)).toString();
        case FieldType::Real: return rt::Decimal(readAs<double>(p)).toString();
        case FieldType::Decimal: case FieldType::PDecimal: return rt::unpackDecimal(p, field.size, field.places).toString();
        default: return {};
    }
}

void ViewFile::setFieldText(const FieldDeclaration& field, unsigned char* record, std::string_view text) {
    unsigned char* p = record + field.offset;
    const rt::Decimal number = numericField(field) ? rt::Decimal::fromText(text) : rt::Decimal();
    const auto whole = number.toInt64();
    switch (field.type) {
        case FieldType::String:
            std::memset(p, ' ', field.size);
            std::memcpy(p, text.data(), std::min<std::size_t>(text.size(), field.size));
            break;
        case FieldType::CString: {
            std::memset(p, 0, field.size);
            std::memcpy(p, text.data(), std::min<std::size_t>(text.size(), field.size - 1));
            break;
        }
        case FieldType::PString: {
            const std::size_t n = std::min<std::size_t>({text.size(), field.size - 1u, 255u});
            std::memset(p, 0, field.size);
            p[0] = static_cast<unsigned char>(n);
            std::memcpy(p + 1, text.data(), n);
            break;
        }
        case FieldType::Byte: p[0] = static_cast<unsigned char>(whole); break;
        case FieldType::Short: writeAs(p, static_cast<std::int16_t>(whole)); break;
        case FieldType::UShort: writeAs(p, static_cast<std::uint16_t>(whole)); break;
        case FieldType::Long: case FieldType::Date: case FieldType::Time: writeAs(p, static_cast<std::int32_t>(whole)); break;
        case FieldType::ULong: writeAs(p, static_cast<std::uint32_t>(whole)); break;
        case FieldType::SReal: writeAs(p, static_cast<float>(number.toDouble())); break;
        case FieldType::Real: writeAs(p, number.toDouble()); break;
        case FieldType::Decimal: case FieldType::PDecimal:
            rt::packDecimal(p, field.size, field.digits, field.places, number);
            break;
        default: break;
    }
}

namespace {

// Which view's range each file keeps. A file is shared by every view and
// manager of it on the thread and keeps a range across resets in the same
// order, so a view reading on from one of its rows must not find itself
// inside another view's range, or inside a range its own filter no longer
// gives.
std::unordered_map<const storage::KeyedFile*, const ViewFile*>& rangeGivers() {
    static std::unordered_map<const storage::KeyedFile*, const ViewFile*> givers;
    return givers;
}

// The constant a condition holds the field equal to, as value text: the
// condition itself or one term of its AND.
std::optional<std::string> equalValue(const storage::FieldCondition& condition, int field) {
    using storage::FieldCondition;
    if (condition.kind == FieldCondition::Kind::Compare) {
        if (condition.op != FieldCondition::Op::Equal || condition.field != field) return std::nullopt;
        return condition.isText ? rt::clip(condition.text) : std::to_string(condition.number);
    }
    if (condition.kind == FieldCondition::Kind::And)
        for (const FieldCondition& term : condition.operands)
            if (auto value = equalValue(term, field)) return value;
    return std::nullopt;
}

}  // namespace

ViewFile::ViewFile(storage::KeyedFile& file, std::vector<int> fields) : file_(file), fields_(std::move(fields)) {}

ViewFile::~ViewFile() {
    // The file keeps the range: whoever reads it next must not take it for theirs.
    if (const auto giver = rangeGivers().find(&file_); giver != rangeGivers().end() && giver->second == this)
        giver->second = nullptr;
    if (recordBound_) expr::unbindRecord(file_.record());
}

std::vector<std::string> ViewFile::readRange() const {
    std::vector<std::string> range = range_;
    if (key_ < 0 || temporary_ || !condition_) return range;
    const auto& components = file_.declaration().keys[static_cast<std::size_t>(key_)].components;
    const auto& declared = file_.declaration().fields;
    std::vector<unsigned char> image(file_.recordLength());
    for (std::size_t i = range.size(); i < order_.size() && i < components.size(); ++i) {
        const std::optional<std::string> value = equalValue(*condition_, components[i].field);
        if (!value) break;
        // A constant the field cannot hold (too long, beyond its type) is
        // equal to no record: nothing to seek.
        const FieldDeclaration& field = declared[static_cast<std::size_t>(components[i].field)];
        setFieldText(field, image.data(), *value);
        if (fieldText(field, image.data()) != *value) break;
        range.push_back(*value);
    }
    return range;
}

bool ViewFile::fileKeepsRange(const std::vector<std::string>& range) const {
    const auto giver = rangeGivers().find(&file_);
    if (giver == rangeGivers().end()) return range.empty();
    return giver->second == this && givenKey_ == key_ && givenRange_ == range;
}

void ViewFile::giveRange(const std::vector<std::string>& range) {
    // Straight to the range, from its first record (its last, read
    // backwards) whatever the direction of the key's later components. The
    // buffer holds the range's values only while the file takes them.
    KeepBuffer keep(file_);
    file_.clearRecord();
    const auto& declared = file_.declaration().fields;
    const std::size_t ranged = std::min(range.size(), order_.size());
    for (std::size_t i = 0; i < ranged; ++i)
        setFieldText(declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(order_[i].field)])],
                     file_.record(), range[i]);
    file_.setRange(key_, static_cast<int>(ranged));
    rangeGivers()[&file_] = this;
    givenRange_ = range;
    givenKey_ = key_;
}

void ViewFile::takeRangeOff() {
    file_.set(key_);
    rangeDropped();
}

void ViewFile::rangeDropped() {
    rangeGivers().erase(&file_);
    givenRange_.clear();
    givenKey_ = -1;
}

namespace {

// Sets the view's condition on the shared file while the view reads, and
// takes it off again.
class ConditionScope {
  public:
    ConditionScope(storage::KeyedFile& file, const std::shared_ptr<const storage::FieldCondition>& condition)
        : file_(file) {
        if (condition) set_ = file_.setCondition(condition) == 0;
    }
    ~ConditionScope() {
        if (set_) file_.setCondition(nullptr);
    }

  private:
    storage::KeyedFile& file_;
    bool set_ = false;
};

// Makes the filter's names name the file's record buffer in the logical
// thread that reads, for the length of a read. A view's filter is set in one
// thread (where its names are bound) and may be read in another, a list's
// window for instance, whose own names knew nothing of them: there every
// record failed the filter and the list stayed empty after reading the whole
// file. The binding is scoped so no other thread keeps a name pointing at a
// buffer it does not own.
class FilterNames {
  public:
    FilterNames(const storage::KeyedFile& file, bool needed) {
        if (!needed || named(file)) return;
        expr::pushBind();
        expr::bindRecord(file.declaration(), file.record());
        pushed_ = true;
    }
    ~FilterNames() {
        if (pushed_) expr::popBind();
    }
    FilterNames(const FilterNames&) = delete;
    FilterNames& operator=(const FilterNames&) = delete;

  private:
    // Whether this thread's names of the file's fields are its buffer's now.
    static bool named(const storage::KeyedFile& file) {
        const storage::FileDeclaration& declaration = file.declaration();
        for (const FieldDeclaration& field : declaration.fields) {
            if (!storage::inRecord(field) || storage::elementCount(field) != 1 || field.dims[0] != 0)
                continue;
            const auto colon = field.label.find(':');
            std::string key(declaration.prefix);
            key += ':';
            key += colon == std::string_view::npos ? field.label : field.label.substr(colon + 1);
            const expr::Binding* binding = expr::threadBindings().find(rt::upper(key));
            return binding && binding->owner == file.record();
        }
        return true;  // no field the filter could name
    }
    bool pushed_ = false;
};

}  // namespace

void ViewFile::setFilter(std::function<bool(const ViewRow&)> filter) {
    filter_ = std::move(filter);
    textFilter_ = nullptr;
    condition_ = nullptr;
    temporaryStale_ = true;
}

void ViewFile::setFilterText(const std::string& text) {
    filterError_.clear();
    filter_ = nullptr;
    textFilter_ = nullptr;
    condition_ = nullptr;
    temporaryStale_ = true;
    if (rt::trim(text).empty()) return;
    if (!recordBound_) {
        expr::bindRecord(file_.declaration(), file_.record());
        recordBound_ = true;
    }
    // Records are tested while they are in the buffer, where the names are bound.
    textFilter_ = std::make_shared<expr::Filter>(text);
    if (const expr::SyntaxTree* tree = textFilter_->expression().tree())
        if (auto condition = fieldConditionOf(*tree, file_))
            condition_ = std::make_shared<const storage::FieldCondition>(std::move(*condition));
}

bool ViewFile::bufferPasses() {
    if (!textFilter_) return true;
    const bool passes = textFilter_->passes();
    if (auto error = textFilter_->takeError()) filterError_ = error->text;
    return passes;
}

bool ViewFile::bufferInRange(const std::vector<std::string>& range) const {
    const auto& declared = file_.declaration().fields;
    for (std::size_t i = 0; i < range.size() && i < order_.size(); ++i) {
        const FieldDeclaration& f =
            declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(order_[i].field)])];
        const std::string value = fieldText(f, file_.record());
        if (numericField(f)) {
            if (rt::Decimal::fromText(value) != rt::Decimal::fromText(range[i])) return false;
        } else if (rt::compareNoCase(rt::clip(value), rt::clip(range[i])) != 0) {
            return false;
        }
    }
    return true;
}

bool ViewFile::canOrder(const SortOrder& order) const {
    const auto& declared = file_.declaration().fields;
    for (const SortComponent& c : order) {
        if (c.field < 0 || c.field >= fieldCount()) return false;
        const FieldType type = declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(c.field)])].type;
        if (type == FieldType::Memo || type == FieldType::Blob || type == FieldType::Group) return false;
    }
    return true;
}

void ViewFile::setOrder(SortOrder order) {
    if (!canOrder(order)) throw std::invalid_argument("the view of " + std::string(file_.declaration().label) +
                                                      " cannot be ordered by a field it does not show");
    SortOrder next = orderWithinRange(order_, std::move(order), range_.size());
    // The order of our own turned round: its entries turned round, equal
    // values kept in the order they were added, without reading the file again.
    if (temporary_ && !temporaryStale_ && next.size() == order_.size()) {
        bool turned = true;
        for (std::size_t i = 0; i < next.size() && turned; ++i)
            turned = next[i].field == order_[i].field && next[i].descending != order_[i].descending;
        if (turned) {
            order_ = std::move(next);
            std::reverse(entries_.begin(), entries_.end());
            for (std::size_t i = 0; i < entries_.size();) {
                std::size_t j = i + 1;
                while (j < entries_.size() &&
                       compareKeys(entries_[i].keys, entries_[j].keys, order_.size()) == 0)
                    ++j;
                std::reverse(entries_.begin() + static_cast<std::ptrdiff_t>(i),
                             entries_.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
            for (std::size_t i = 0; i < entries_.size(); ++i) entryAt_[entries_[i].place] = i;
            return;
        }
    }
    order_ = std::move(next);
    temporary_ = false;
    entries_.clear();
    entryAt_.clear();
    if (order_.empty()) {
        key_ = -1;
        reversed_ = false;
        return;
    }
    const auto& keys = file_.declaration().keys;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto& components = keys[k].components;
        if (order_.size() > components.size()) continue;
        bool same = true, turned = true;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const int declared = fields_.at(static_cast<std::size_t>(order_[i].field));
            if (components[i].field != declared) same = turned = false;
            if (order_[i].descending != components[i].descending) same = false;
            else turned = false;
        }
        if (same || turned) {
            key_ = static_cast<int>(k);
            reversed_ = !same;
            return;
        }
    }
    // No key gives it: an order of our own.
    key_ = -1;
    reversed_ = false;
    temporary_ = true;
    temporaryStale_ = true;
}

namespace {
// The order a data file's position was taken in: its first byte holds the
// order + 1 (storage::KeyedFile::position and reset); -2 for no position.
int positionOrder(const std::string& position) {
    return position.empty() ? -2 : static_cast<unsigned char>(position[0]) - 1;
}
// The same record's place in file order, as the temporary order keeps places,
// of a position taken in any order: the order byte, then the row id.
std::string filePlace(const std::string& position) {
    if (position.size() < 1 + sizeof(std::int64_t)) return position;
    std::string place = position.substr(0, 1 + sizeof(std::int64_t));
    place[0] = 0;
    return place;
}
}  // namespace

// ---- the temporary order -------------------------------------------------------------

// The key a write finds its record again by (findBuffer): the order's own, or
// for a temporary order the first key.
int ViewFile::placeKey() const {
    if (key_ >= 0) return key_;
    return temporary_ && !file_.declaration().keys.empty() ? 0 : -1;
}

std::vector<std::string> ViewFile::orderValues(const std::vector<std::string>& fields) const {
    std::vector<std::string> values;
    for (const SortComponent& c : order_)
        values.push_back(static_cast<std::size_t>(c.field) < fields.size() ? fields[static_cast<std::size_t>(c.field)]
                                                                           : std::string());
    return values;
}

std::vector<SortValue> ViewFile::orderKeys(const std::vector<std::string>& values) const {
    const auto& declared = file_.declaration().fields;
    std::vector<SortValue> keys;
    keys.reserve(values.size());
    for (std::size_t i = 0; i < values.size() && i < order_.size(); ++i)
        keys.push_back(sortValue(
            values[i],
            numericField(
                declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(order_[i].field)])])));
    return keys;
}

int ViewFile::compareKeys(const std::vector<SortValue>& a, const std::vector<SortValue>& b,
                          std::size_t n) const {
    for (std::size_t i = 0; i < n && i < order_.size() && i < a.size() && i < b.size(); ++i) {
        int c = compareSortValues(a[i], b[i]);
        if (order_[i].descending) c = -c;
        if (c) return c;
    }
    return 0;
}

void ViewFile::buildTemporary() {
    entries_.clear();
    entryAt_.clear();
    temporaryStale_ = false;
    if (!file_.isOpen()) return;
    const auto& declared = file_.declaration().fields;
    std::vector<int> sortFields;
    sortFields.reserve(order_.size());
    for (const SortComponent& c : order_) sortFields.push_back(fields_[static_cast<std::size_t>(c.field)]);
    // One pass in file order over the sort fields alone, at the speed of the
    // table itself; equal values stay in the order the records were added.
    // Each record's sort values are made once here, never in a comparison.
    file_.scanInFileOrder(sortFields, [&](const unsigned char* record, const std::string& place) {
        OrderEntry entry;
        entry.keys.reserve(sortFields.size());
        for (int field : sortFields) {
            const FieldDeclaration& f = declared[static_cast<std::size_t>(field)];
            entry.keys.push_back(sortValue(fieldText(f, record), numericField(f)));
        }
        entry.place = place;
        entries_.push_back(std::move(entry));
    });
    // Stable: equal values keep the order they were read in.
    std::stable_sort(entries_.begin(), entries_.end(), [this](const OrderEntry& a, const OrderEntry& b) {
        return compareKeys(a.keys, b.keys, order_.size()) < 0;
    });
    entryAt_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) entryAt_.emplace(entries_[i].place, i);
}

std::size_t ViewFile::bound(const std::vector<std::string>& values, bool upper) const {
    const std::size_t n = values.size();
    const std::vector<SortValue> keys = orderKeys(values);
    const auto it = upper ? std::upper_bound(entries_.begin(), entries_.end(), keys,
                                             [&](const std::vector<SortValue>& v, const OrderEntry& e) {
                                                 return compareKeys(v, e.keys, n) < 0;
                                             })
                          : std::lower_bound(entries_.begin(), entries_.end(), keys,
                                             [&](const OrderEntry& e, const std::vector<SortValue>& v) {
                                                 return compareKeys(e.keys, v, n) < 0;
                                             });
    return static_cast<std::size_t>(it - entries_.begin());
}

std::vector<ViewRow> ViewFile::readTemporary(const ViewRow* from, int count, bool forward, bool inclusive) {
    // A list starting over, or a row just written (placed by a key, or not yet
    // at all), sees the file as it is now.
    if (temporaryStale_ || !from || positionOrder(from->anchor) != -1) buildTemporary();
    const auto size = static_cast<std::ptrdiff_t>(entries_.size());
    const std::vector<std::string> range(range_.begin(), range_.begin() + static_cast<std::ptrdiff_t>(std::min(range_.size(), order_.size())));
    std::ptrdiff_t i = 0;
    if (!from) {
        i = range.empty() ? (forward ? 0 : size - 1)
                          : forward ? static_cast<std::ptrdiff_t>(bound(range, false))
                                    : static_cast<std::ptrdiff_t>(bound(range, true)) - 1;
    } else if (const auto at = entryAt_.find(filePlace(from->anchor)); at != entryAt_.end()) {
        // The row's own record, wherever its place was taken (a row just
        // written is placed by its key): never read again beside itself.
        i = static_cast<std::ptrdiff_t>(at->second);
        if (!inclusive) i += forward ? 1 : -1;
    } else {
        // A row not in the order (written since, or never read): by its values.
        const std::vector<std::string> values = orderValues(from->fields);
        i = static_cast<std::ptrdiff_t>(bound(values, !forward));
        if (!forward) --i;
    }
    std::vector<ViewRow> out;
    KeepBuffer keep(file_);
    FilterNames names(file_, textFilter_ != nullptr);
    bool started = false;
    for (; i >= 0 && i < size && static_cast<int>(out.size()) < count; i += forward ? 1 : -1) {
        const OrderEntry& entry = entries_[static_cast<std::size_t>(i)];
        if (file_.getByPosition(entry.place) != 0) continue;  // gone since
        if (!bufferInRange(range_)) {
            if (started) break;
            continue;
        }
        started = true;
        if (!bufferPasses()) continue;
        ViewRow row = rowFromBuffer();
        row.anchor = entry.place;
        row.position = identity(row.anchor);
        if (!filter_ || filter_(row)) out.push_back(std::move(row));
    }
    return out;
}

ViewRow ViewFile::rowFromBuffer() const {
    ViewRow row;
    const auto& declared = file_.declaration().fields;
    for (int f : fields_) row.fields.push_back(fieldText(declared[static_cast<std::size_t>(f)], file_.record()));
    row.image.assign(reinterpret_cast<const char*>(file_.record()), file_.recordLength());
    return row;
}

int ViewFile::step(bool forward) { return forward != reversed_ ? file_.next() : file_.previous(); }

bool ViewFile::seek(const ViewRow& from) {
    if (!from.anchor.empty()) return file_.reset(from.anchor) == 0;
    // A row never read (a new record): start at its key values.
    const auto& declared = file_.declaration().fields;
    for (std::size_t i = 0; i < fields_.size() && i < from.fields.size(); ++i)
        setFieldText(declared[static_cast<std::size_t>(fields_[i])], file_.record(), from.fields[i]);
    rangeDropped();
    return file_.setFromRecord(key_) == 0;
}

std::optional<std::vector<ViewRow>> ViewFile::readShown(const std::vector<std::string>& range, int count,
                                                        bool forward) {
    const auto& declared = file_.declaration().fields;
    const std::size_t ranged = std::min(range.size(), order_.size());
    if (ranged > 0) {
        KeepBuffer keep(file_);
        file_.clearRecord();
        for (std::size_t i = 0; i < ranged; ++i)
            setFieldText(
                declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(order_[i].field)])],
                file_.record(), range[i]);
        rangeImage_.assign(file_.record(), file_.record() + file_.recordLength());
    }
    std::vector<ViewRow> out;
    const int rc = file_.firstFields(
        key_, forward != reversed_, ranged ? rangeImage_.data() : nullptr, static_cast<int>(ranged), nullptr,
        fields_, count, [&](const unsigned char* image, const std::string& position) {
            ViewRow& row = out.emplace_back();
            row.fields.reserve(fields_.size());
            for (int f : fields_)
                row.fields.push_back(fieldText(declared[static_cast<std::size_t>(f)], image));
            row.anchor = position;
            row.position = identity(row.anchor);
        });
    if (rc != 0) return std::nullopt;
    return out;
}

std::vector<ViewRow> ViewFile::read(const ViewRow* from, int count, bool forward, bool inclusive) {
    std::vector<ViewRow> out;
    if (count <= 0 || !file_.isOpen()) return out;
    if (temporary_) return readTemporary(from, count, forward, inclusive);
    // A list's first page shows a few fields of each record: those are read
    // alone. Its rows are loaded by their places (see load).
    if (!from && shownOnly_ && key_ >= 0 && !textFilter_ && !filter_)
        if (auto rows = readShown(range_, count, forward)) return std::move(*rows);
    KeepBuffer keep(file_);
    const std::vector<std::string> range = readRange();
    // A row read in another order (a list switching tabs keeps its
    // highlighted row; a form's write leaves the file in its own order) is
    // found again in this order: the same record, its place taken in the
    // view's order, so reading on goes on in that order and a read that
    // leaves the row out leaves out that record alone. A record gone since
    // is looked for by the row's values.
    ViewRow moved;
    bool relocated = false;
    // A row without a place whose record is on file (written since through
    // another view or manager of the file, as a form writes) is that record:
    // reading around it leaves it out, or takes it once, like any other row.
    if (from && from->anchor.empty() && from->image.size() == file_.recordLength()) {
        std::memcpy(file_.record(), from->image.data(), from->image.size());
        moved = *from;
        moved.anchor = findBuffer();
        if (!moved.anchor.empty()) {
            from = &moved;
            relocated = true;
        }
    }
    if (from && !from->anchor.empty() && positionOrder(from->anchor) != key_) {
        moved = *from;
        file_.set(key_);
        rangeDropped();
        // A fetch by position reads the record without taking a place in any
        // order: its place in this order is found by its key, and read from.
        moved.anchor = file_.getByPosition(from->anchor) == 0 ? findBuffer() : std::string();
        from = &moved;
        relocated = true;
    }
    ConditionScope condition(file_, condition_);
    FilterNames names(file_, textFilter_ != nullptr);
    bool started = false;
    if (!from) {
        if (!range.empty() && key_ >= 0)
            giveRange(range);
        else
            takeRangeOff();
    } else if (relocated || inclusive || (forward != reversed_) != lastFileForward_ || from->anchor.empty() ||
               file_.position() != from->anchor || !fileKeepsRange(range)) {
        // Back to the row inside the range this read wants: the file keeps a
        // range when it goes back to a row, so it is given again (whoever
        // used the file since may have set another order), and one another
        // view gave, or this view's earlier filter, is taken off.
        if (!range.empty() && key_ >= 0)
            giveRange(range);
        else if (!fileKeepsRange(range))
            takeRangeOff();
        if (!seek(*from)) return out;
    }
    // else: the file's last read was `from`, in this direction: read on from there without seeking again.
    lastFileForward_ = forward != reversed_;
    bool first = true;
    while (static_cast<int>(out.size()) < count) {
        if (step(forward) != 0) break;
        const bool mayBeFrom = first && from && !from->anchor.empty() && !inclusive;
        first = false;
        if (mayBeFrom && file_.position() == from->anchor) continue;
        // The range and the filter text are tested on the record itself: a
        // record left out is never made into a row.
        if (!bufferInRange(range)) {
            if (started) break;  // past the range
            continue;
        }
        started = true;
        if (!bufferPasses()) continue;
        ViewRow row = rowFromBuffer();
        row.anchor = file_.position();
        row.position = identity(row.anchor);
        if (!filter_ || filter_(row)) out.push_back(std::move(row));
    }
    return out;
}

std::vector<ViewRow> ViewFile::locate(std::string_view value, int count) {
    if (temporary_) {
        if (temporaryStale_ || entries_.empty()) buildTemporary();
        const std::size_t lead = std::min(range_.size(), order_.size() - 1);
        std::vector<std::string> values(range_.begin(), range_.begin() + static_cast<std::ptrdiff_t>(lead));
        values.emplace_back(value);
        const std::size_t at = bound(values, false);
        if (at >= entries_.size()) return {};
        ViewRow start;
        start.anchor = entries_[at].place;
        return readTemporary(&start, count, true, true);
    }
    if (key_ < 0 || reversed_) {
        // No key to seek on: walk the view to the first row at or after the value.
        std::vector<ViewRow> page = read(nullptr, count, true);
        const auto& declared = file_.declaration().fields;
        const int lead = order_.empty() ? 0 : order_[std::min(range_.size(), order_.size() - 1)].field;
        const bool numeric = numericField(declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(lead)])]);
        while (!page.empty()) {
            for (std::size_t i = 0; i < page.size(); ++i) {
                const std::string& v = page[i].fields[static_cast<std::size_t>(lead)];
                const int c = numeric ? (rt::Decimal::fromText(v) < rt::Decimal::fromText(value) ? -1 : 1)
                                      : rt::compareNoCase(rt::clip(v), rt::clip(value));
                if (reversed_ ? c <= 0 : c >= 0) {
                    std::vector<ViewRow> found = read(&page[i], count, true, true);
                    return found;
                }
            }
            page = read(&page.back(), count, true);
        }
        return {};
    }
    KeepBuffer keep(file_);
    file_.clearRecord();
    const auto& declared = file_.declaration().fields;
    const std::size_t leadIndex = std::min(range_.size(), order_.size() - 1);
    for (std::size_t i = 0; i < leadIndex; ++i)
        setFieldText(declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(order_[i].field)])],
                     file_.record(), range_[i]);
    setFieldText(declared[static_cast<std::size_t>(fields_[static_cast<std::size_t>(order_[leadIndex].field)])],
                 file_.record(), value);
    std::vector<ViewRow> out;
    ConditionScope condition(file_, condition_);
    FilterNames names(file_, textFilter_ != nullptr);
    // From the values given, not from blanks and zeros after them: a
    // descending component after them starts at its highest value.
    rangeDropped();
    if (file_.setFromRecord(key_, static_cast<int>(leadIndex + 1)) != 0) return out;
    while (static_cast<int>(out.size()) < count && file_.next() == 0) {
        if (!bufferInRange(range_)) break;
        if (!bufferPasses()) continue;
        ViewRow row = rowFromBuffer();
        row.anchor = file_.position();
        row.position = identity(row.anchor);
        if (!filter_ || filter_(row)) out.push_back(std::move(row));
    }
    return out;
}

void ViewFile::load(const ViewRow& row) {
    // A row read for its fields alone: its record as it stands now (none, when it is gone since).
    if (row.image.empty() && !row.anchor.empty()) {
        if (file_.getByPosition(row.anchor) == 0) {
            loadRead(row);
            return;
        }
        file_.clearRecord();
    }
    if (row.image.size() == file_.recordLength()) std::memcpy(file_.record(), row.image.data(), row.image.size());
    const auto& declared = file_.declaration().fields;
    for (std::size_t i = 0; i < fields_.size() && i < row.fields.size(); ++i)
        setFieldText(declared[static_cast<std::size_t>(fields_[i])], file_.record(), row.fields[i]);
    anchor_ = row.anchor;
    // The record as it was read, to tell a later change by another station.
    if (row.image.size() == file_.recordLength()) loaded_.assign(row.image.begin(), row.image.end());
    else loaded_.clear();
}

void ViewFile::loadRead(const ViewRow& row) {
    // The record as it was read, to tell a later change by another station;
    // the row's values (an edit in place) over it.
    loaded_.assign(file_.record(), file_.record() + file_.recordLength());
    const auto& declared = file_.declaration().fields;
    for (std::size_t i = 0; i < fields_.size() && i < row.fields.size(); ++i)
        setFieldText(declared[static_cast<std::size_t>(fields_[i])], file_.record(), row.fields[i]);
    anchor_ = row.anchor;
}

ViewRow ViewFile::current() const {
    ViewRow row = rowFromBuffer();
    row.anchor = anchor_;
    row.position = identity(anchor_);
    return row;
}

void ViewFile::clearBuffer() {
    file_.clearRecord();
    anchor_.clear();
    loaded_.clear();
}

std::string ViewFile::findBuffer() {
    const int key = placeKey();
    if (key < 0) return {};
    KeepBuffer keep(file_);
    rangeDropped();
    if (file_.setFromRecord(key) != 0) return {};
    const auto& components = file_.declaration().keys[static_cast<std::size_t>(key)].components;
    const auto& declared = file_.declaration().fields;
    while (file_.next() == 0) {
        if (std::memcmp(file_.record(), keep.image().data(), keep.image().size()) == 0) return file_.position();
        for (const auto& kc : components) {
            const FieldDeclaration& f = declared[kc.field];
            if (fieldText(f, file_.record()) != fieldText(f, keep.image().data())) return {};
        }
    }
    return {};
}

namespace {
int reported(const storage::KeyedFile& file) {
    if (file.error()) rt::setError(file.error(), std::string(file.errorText()));
    else rt::clearError();
    return file.error();
}
}  // namespace

int ViewFile::add() {
    temporaryStale_ = true;
    if (file_.add() == 0) {
        anchor_ = findBuffer();
        loaded_.assign(file_.record(), file_.record() + file_.recordLength());
    }
    return reported(file_);
}

int ViewFile::readBack() {
    if (anchor_.empty()) {
        rt::setError(storage::RecordNotFound, "Record Not Found");
        return storage::RecordNotFound;
    }
    return file_.getByPosition(anchor_) == 0 ? 0 : reported(file_);
}

int ViewFile::put() {
    temporaryStale_ = true;
    std::vector<unsigned char> theirs;
    {
        // The driver rewrites the record last read: read it back, keep the buffer's values.
        KeepBuffer keep(file_);
        if (const int rc = readBack()) return rc;
        if (loaded_.size() == file_.recordLength() && std::memcmp(file_.record(), loaded_.data(), loaded_.size()) != 0)
            theirs.assign(file_.record(), file_.record() + file_.recordLength());
    }
    if (!theirs.empty()) {
        // Changed by another station since it was read: writing now would
        // lose that change. Its version goes into the buffer instead.
        std::memcpy(file_.record(), theirs.data(), theirs.size());
        loaded_ = std::move(theirs);
        rt::setError(storage::ChangedByOther, std::string(storage::errorText(storage::ChangedByOther)));
        return storage::ChangedByOther;
    }
    if (file_.put() == 0) {
        anchor_ = findBuffer();
        loaded_.assign(file_.record(), file_.record() + file_.recordLength());
    }
    return reported(file_);
}

int ViewFile::remove() {
    temporaryStale_ = true;
    KeepBuffer keep(file_);
    if (const int rc = readBack()) return rc;
    file_.erase();
    return reported(file_);
}

std::string ViewFile::duplicateKeyName() const {
    const auto& keys = file_.declaration().keys;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].isUnique() && file_.duplicate(static_cast<int>(k)))
            return std::string(keys[k].description.empty() ? keys[k].label : keys[k].description);
    return {};
}

}  // namespace classlib
