// Views joined to related files (see ViewJoin.h).
#include "platform/classlib/ViewJoin.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>

#include "platform/classlib/FieldConditionOf.h"
#include "platform/classlib/ManagerBuffer.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewFile.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/expr/ImpliedCondition.h"
#include "platform/runtime/Text.h"

namespace classlib {

namespace {

// The share of the primary file's records past which a walk narrowed to the
// values a join names is given up. Measured on a herd of 50,000 animals:
// looking up a third of them took half the time of reading them all in
// order, half of them as long, nine in ten a third longer.
constexpr double kWalkAllShare = 0.5;

// Restores a file's record buffer when a look-up is done with it, keeping
// the record meanwhile in `store` (a buffer reused from look-up to look-up).
class KeepRecord {
  public:
    KeepRecord(storage::KeyedFile& file, std::vector<unsigned char>& store) : file_(file), image_(store) {
        image_.assign(file.record(), file.record() + file.recordLength());
    }
    ~KeepRecord() { std::memcpy(file_.record(), image_.data(), image_.size()); }
    KeepRecord(const KeepRecord&) = delete;
    KeepRecord& operator=(const KeepRecord&) = delete;

  private:
    storage::KeyedFile& file_;
    std::vector<unsigned char>& image_;
};

// The identity of a primary record's later rows: distinct from the first
// row's (the primary's own position) and from each other.
std::uint64_t partPosition(std::uint64_t primary, std::uint32_t part) {
    if (part == 0) return primary;
    std::uint64_t x = primary + 0x9E3779B97F4A7C15ull * part;  // splitmix64's finaliser
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return (x ^ (x >> 31)) | 1u;
}

// The names a filter reads a record by: each single field of the record
// under the file's own prefix ("C10S:NAME" of the sire's copy of the animal
// file), upper-cased, with its declared field.
std::map<std::string, int> ownNames(const storage::FileDeclaration& declaration) {
    std::map<std::string, int> names;
    for (std::size_t f = 0; f < declaration.fields.size(); ++f) {
        const storage::FieldDeclaration& field = declaration.fields[f];
        if (!storage::inRecord(field) || storage::elementCount(field) != 1 || field.dims[0] != 0) continue;
        const auto colon = field.label.find(':');
        names.emplace(rt::upper(std::string(declaration.prefix) + ":" +
                                std::string(colon == std::string_view::npos ? field.label
                                                                            : field.label.substr(colon + 1))),
                      static_cast<int>(f));
    }
    return names;
}

// Forms and report bands read a file's buffer, not its driver's record.
void toBuffer(storage::KeyedFile& file) {
    if (unsigned char* buffer = managerBuffer(file)) std::memcpy(buffer, file.record(), file.recordLength());
}

}  // namespace

ViewJoin::ViewJoin(ViewSource& primary) : primary_(primary) {
    // The primary's names must read each row's own record, not the record a
    // relation's file manager happens to hold.
    if (const auto* file = dynamic_cast<const ViewFile*>(&primary))
        primaryDeclaration_ = &file->declaration();
    else if (const auto* relation = dynamic_cast<const RelationManagerView*>(&primary))
        primaryDeclaration_ = &relation->declaration();
}

void ViewJoin::addJoin(ViewJoinSpec join) {
    const int width = fieldCount();
    int parent = -1;
    for (const auto& [viewField, relatedField] : join.link) {
        if (viewField < 0 || viewField >= width)
            throw std::invalid_argument("a join links from a field the joined row does not have yet");
        for (std::size_t j = 0; j < joins_.size(); ++j)
            if (viewField >= firstField_[j]) parent = std::max(parent, static_cast<int>(j));
        (void)relatedField;
    }
    firstField_.push_back(width);
    parent_.push_back(parent);
    {
        KeepRecord keep(*join.file, keptRecord_);
        join.file->clearRecord();
        cleared_.emplace_back(join.file->record(), join.file->record() + join.file->recordLength());
    }
    joins_.push_back(std::move(join));
    related_.resize(joins_.size());
    lastRead_.clear();
}

std::vector<storage::KeyedFile*> ViewJoin::files() const {
    std::vector<storage::KeyedFile*> files;
    for (const ViewJoinSpec& j : joins_) files.push_back(j.file);
    return files;
}

bool ViewJoin::canOrder(const SortOrder& order) const {
    for (const SortComponent& c : order)
        if (c.field < 0 || c.field >= primary_.fieldCount()) return false;
    return primary_.canOrder(order);
}

void ViewJoin::setFilterText(const std::string& text) {
    filterError_.clear();
    filter_ = rt::trim(text).empty() ? nullptr : std::make_shared<expr::Filter>(text);
}

std::string ViewJoin::narrowPrimary(const std::string& filterText) {
    auto* file = dynamic_cast<ViewFile*>(&primary_);
    auto* relation = dynamic_cast<RelationManagerView*>(&primary_);
    if ((!file && !relation) || !primaryDeclaration_) return {};
    const std::map<std::string, int> own = ownNames(*primaryDeclaration_);
    const std::string part =
        expr::impliedCondition(filterText, [&](const std::string& name) { return own.count(name) > 0; });
    if (file)
        file->setFilterText(part);
    else
        relation->setFilterText(part);
    return part;
}

std::string ViewJoin::narrowWalk(const std::string& filterText) {
    walkValues_.reset();
    const SortOrder& order = primary_.order();
    if (order.empty()) return {};
    const int leading = order.front().field;
    std::string used;
    std::optional<std::vector<std::pair<SortValue, std::string>>> values;
    for (std::size_t j = 0; j < joins_.size(); ++j) {
        const ViewJoinSpec& join = joins_[j];
        if (parent_[j] >= 0 || join.link.size() != 1 || join.link.front().first != leading) continue;
        storage::KeyedFile& file = *join.file;
        const storage::FileDeclaration& declaration = file.declaration();
        const std::map<std::string, int> names = ownNames(declaration);
        const std::string part = expr::impliedCondition(
            filterText, [&](const std::string& name) { return names.count(name) > 0; });
        if (part.empty()) continue;
        // The part is tested on a record of the view's own, so no buffer of the thread changes.
        std::vector<unsigned char> record = cleared_[j];
        expr::BindScope scope;
        expr::bindRecord(declaration, record.data());
        expr::Filter test(part);
        const expr::SyntaxTree* tree = test.expression().tree();
        if (!tree) continue;
        // A primary record without related records yields a row with the
        // join cleared: narrowing holds only when that row cannot pass.
        if (!join.inner && (test.passes() || test.failed())) continue;
        const storage::FieldDeclaration& link =
            declaration.fields[static_cast<std::size_t>(join.link.front().second)];
        const bool numeric = ViewFile::numericField(link);
        std::vector<std::pair<SortValue, std::string>> found;
        {
            KeepRecord keep(file, keptRecord_);
            const std::shared_ptr<const storage::FieldCondition> kept = file.condition();
            std::optional<storage::FieldCondition> condition = fieldConditionOf(*tree, file);
            int rc = condition ? file.setCondition(
                                     std::make_shared<const storage::FieldCondition>(std::move(*condition)))
                               : file.setCondition(nullptr);
            if (rc == 0) rc = file.set(-1);
            while (rc == 0 && file.next() == 0) {
                std::memcpy(record.data(), file.record(), record.size());
                if (test.passes()) {
                    std::string value = ViewFile::fieldText(link, record.data());
                    found.emplace_back(sortValue(value, numeric), std::move(value));
                }
                if (test.failed()) rc = -1;
            }
            if (rc == 0 && file.error() != 0 && file.error() != storage::NoRecord) rc = file.error();
            file.setCondition(kept);
            if (rc != 0) continue;
        }
        const auto before = [](const auto& a, const auto& b) {
            return compareSortValues(a.first, b.first) < 0;
        };
        const auto same = [](const auto& a, const auto& b) {
            return compareSortValues(a.first, b.first) == 0;
        };
        std::sort(found.begin(), found.end(), before);
        found.erase(std::unique(found.begin(), found.end(), same), found.end());
        if (values) {
            // Every join's part must hold: only the values all of them give.
            std::vector<std::pair<SortValue, std::string>> both;
            for (auto& value : *values)
                if (std::binary_search(found.begin(), found.end(), value, before))
                    both.push_back(std::move(value));
            found = std::move(both);
        }
        values = std::move(found);
        used += (used.empty() ? "(" : " AND (") + part + ")";
    }
    // A look-up for each value costs more than reading every record in
    // order once the values name most of the file.
    if (auto* file = dynamic_cast<ViewFile*>(&primary_); values && file) {
        const long records = file->records();
        if (records > 0 && static_cast<double>(values->size()) > kWalkAllShare * static_cast<double>(records))
            return {};
    }
    if (values && order.front().descending) std::reverse(values->begin(), values->end());
    walkValues_ = std::move(values);
    return used;
}

std::vector<ViewRow> ViewJoin::narrowedPage(const std::optional<ViewRow>& after, int count, bool& more) {
    std::vector<std::pair<SortValue, std::string>>& values = *walkValues_;
    const SortComponent leading = primary_.order().front();
    // The order may have been turned round since the values were taken.
    if (values.size() > 1 &&
        (compareSortValues(values.front().first, values.back().first) > 0) != leading.descending)
        std::reverse(values.begin(), values.end());
    std::size_t next = 0;
    if (after && !values.empty()) {
        const SortValue at = sortValue(after->fields.at(static_cast<std::size_t>(leading.field)),
                                       values.front().first.numeric);
        // The values are in the walk's order: pass over those not after the last record walked.
        const auto walked = [&](const std::pair<SortValue, std::string>& value) {
            const int c = compareSortValues(value.first, at);
            return leading.descending ? c >= 0 : c <= 0;
        };
        next = static_cast<std::size_t>(std::partition_point(values.begin(), values.end(), walked) -
                                        values.begin());
    }
    std::vector<ViewRow> page;
    constexpr int some = 16;
    for (; next < values.size() && static_cast<int>(page.size()) < count; ++next) {
        primary_.setRange({values[next].second});
        for (std::vector<ViewRow> rows = primary_.read(nullptr, some, true);;) {
            const bool full = static_cast<int>(rows.size()) == some;
            page.insert(page.end(), std::make_move_iterator(rows.begin()),
                        std::make_move_iterator(rows.end()));
            if (!full) break;
            rows = primary_.read(&page.back(), some, true);
        }
    }
    primary_.setRange(range_);
    more = next < values.size();
    return page;
}

int ViewJoin::fieldCount() const {
    int count = primary_.fieldCount();
    for (const ViewJoinSpec& j : joins_) count += static_cast<int>(j.fields.size());
    return count;
}

std::vector<std::vector<unsigned char>> ViewJoin::lookUp(std::size_t j, const Combined& partial, bool whole) {
    std::vector<std::vector<unsigned char>> found;
    const ViewJoinSpec& join = joins_[j];
    // Nested under a join that found nothing: nothing to link from.
    if (parent_[j] >= 0 && partial.related[static_cast<std::size_t>(parent_[j])].empty()) return found;
    std::string link;
    if (!join.many && rememberLookUps_) {
        for (const auto& [viewField, relatedField] : join.link) {
            link += partial.row.fields.at(static_cast<std::size_t>(viewField));
            link += '\0';
        }
        for (const LookedUp& known : lookedUp_)
            if (known.join == j && known.whole == whole && known.link == link) return known.found;
    }
    storage::KeyedFile& file = *join.file;
    const auto& declared = file.declaration().fields;
    KeepRecord keep(file, keptRecord_);
    file.clearRecord();
    for (const auto& [viewField, relatedField] : join.link)
        ViewFile::setFieldText(declared[static_cast<std::size_t>(relatedField)], file.record(),
                               partial.row.fields.at(static_cast<std::size_t>(viewField)));
    if (!join.many) {
        const int rc = whole ? file.get(join.key) : file.getFields(join.key, join.fields);
        if (rc == 0) found.emplace_back(file.record(), file.record() + file.recordLength());
        if (rememberLookUps_) lookedUp_.push_back({j, whole, std::move(link), found});
        return found;
    }
    if (file.setRange(join.key, static_cast<int>(join.link.size())) != 0) return found;
    while (file.next() == 0) found.emplace_back(file.record(), file.record() + file.recordLength());
    return found;
}

std::vector<ViewJoin::Combined> ViewJoin::expand(ViewRow primaryRow, bool whole) {
    const std::uint64_t position = primaryRow.position;
    std::vector<Combined> rows(1);
    rows[0].row = std::move(primaryRow);
    rows[0].row.fields.reserve(static_cast<std::size_t>(fieldCount()));
    rows[0].row.fields.resize(static_cast<std::size_t>(primary_.fieldCount()));
    rows[0].related.resize(joins_.size());
    std::vector<Combined> next;
    for (std::size_t j = 0; j < joins_.size(); ++j) {
        const ViewJoinSpec& join = joins_[j];
        const auto& declared = join.file->declaration().fields;
        next.clear();
        next.reserve(rows.size());
        for (Combined& partial : rows) {
            std::vector<std::vector<unsigned char>> records = lookUp(j, partial, whole);
            if (records.empty()) {
                if (join.inner) continue;
                // An outer join's related fields are cleared.
                for (int f : join.fields)
                    partial.row.fields.push_back(
                        ViewFile::fieldText(declared[static_cast<std::size_t>(f)], cleared_[j].data()));
                next.push_back(std::move(partial));
                continue;
            }
            for (std::size_t r = 0; r < records.size(); ++r) {
                Combined combined = r + 1 < records.size() ? partial : std::move(partial);
                for (int f : join.fields)
                    combined.row.fields.push_back(
                        ViewFile::fieldText(declared[static_cast<std::size_t>(f)], records[r].data()));
                combined.related[j] = std::move(records[r]);
                next.push_back(std::move(combined));
            }
        }
        rows.swap(next);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ViewRow& row = rows[i].row;
        row.part = static_cast<std::uint32_t>(i);
        row.primaryPosition = position;
        row.position = partPosition(position, row.part);
    }
    return rows;
}

bool ViewJoin::passes(const Combined& combined) {
    if (rowFilter_ && !rowFilter_(combined.row)) return false;
    if (!filter_) return true;
    if (primaryDeclaration_ && combined.row.image.size() == primaryRecord_.size())
        std::memcpy(primaryRecord_.data(), combined.row.image.data(), primaryRecord_.size());
    for (std::size_t j = 0; j < joins_.size(); ++j) {
        const auto& record = combined.related[j].empty() ? cleared_[j] : combined.related[j];
        std::memcpy(related_[j].data(), record.data(), related_[j].size());
    }
    const bool passes = filter_->passes();
    if (auto error = filter_->takeError()) filterError_ = error->text;
    return passes;
}

std::vector<ViewRow> ViewJoin::combineAll(std::vector<ViewRow>& primaryRows, bool forward,
                                          const ViewRow* after, bool inclusive) {
    std::vector<ViewRow> out;
    out.reserve(primaryRows.size());
    // Nothing is written while the rows are combined: a record looked up
    // once serves every row that names it.
    struct Remember {
        ViewJoin& view;
        explicit Remember(ViewJoin& v) : view(v) { view.rememberLookUps_ = true; }
        ~Remember() {
            view.rememberLookUps_ = false;
            view.lookedUp_.clear();
        }
    } remember(*this);
    // The filter's names point into this view's own buffers while it reads.
    std::optional<expr::BindScope> names;
    if (filter_) {
        names.emplace();
        if (primaryDeclaration_) {
            primaryRecord_.assign(primaryDeclaration_->recordLength, 0);
            expr::bindRecord(*primaryDeclaration_, primaryRecord_.data());
        }
        for (std::size_t j = 0; j < joins_.size(); ++j) {
            related_[j].assign(joins_[j].file->recordLength(), 0);
            expr::bindRecord(joins_[j].file->declaration(), related_[j].data());
        }
    }
    // A list's rows show only the joins' fields: a filter text may read any
    // field of a related record, and a report's pass loads the records read.
    const bool whole = filter_ || loadFromRead_;
    lastReadWhole_ = whole;
    const std::size_t primaryFields = static_cast<std::size_t>(primary_.fieldCount());
    for (std::size_t i = 0; i < primaryRows.size(); ++i) {
        std::vector<Combined> rows = expand(std::move(primaryRows[i]), whole);
        if (!forward) std::reverse(rows.begin(), rows.end());
        for (Combined& combined : rows) {
            // Within the record read from: only the rows past the one read from.
            if (after && i == 0) {
                const std::uint32_t part = combined.row.part;
                const bool past = forward ? part > after->part : part < after->part;
                if (!past && !(inclusive && part == after->part)) continue;
            }
            if (!passes(combined)) continue;
            // What loading the row takes from this read: its related records
            // and the primary's fields they were found by.
            Combined kept;
            kept.row.part = combined.row.part;
            kept.row.primaryPosition = combined.row.primaryPosition;
            kept.row.fields.assign(
                combined.row.fields.begin(),
                combined.row.fields.begin() +
                    static_cast<std::ptrdiff_t>(std::min(primaryFields, combined.row.fields.size())));
            kept.related = std::move(combined.related);
            lastRead_.push_back(std::move(kept));
            out.push_back(std::move(combined.row));
        }
    }
    return out;
}

void ViewJoin::setLoadFromRead(bool on) {
    loadFromRead_ = on;
    lastRead_.clear();
}

std::vector<ViewRow> ViewJoin::read(const ViewRow* from, int count, bool forward, bool inclusive) {
    std::vector<ViewRow> out;
    lastRead_.clear();
    if (count <= 0) return out;
    // Taken before anything is read: a write while the rows are read (the
    // thread may wait for a lock, and others run) changes the stamp.
    lastReadStamps_.resize(joins_.size());
    for (std::size_t j = 0; j < joins_.size(); ++j) lastReadStamps_[j] = joins_[j].file->changeStamp();
    // A filter text reads the primary's record of each row, and a report's
    // pass loads the records as read.
    primary_.setShownFieldsOnly(shownOnly_ && !filter_ && !loadFromRead_);
    const ViewRow start = from ? primaryPart(*from) : ViewRow();
    const ViewRow* at = from ? &start : nullptr;
    ViewRow last;
    // The record read from may yield more rows after `from`: read it again first.
    bool again = from != nullptr;
    // Joins and filters may leave rows out, or yield several: read on until the page is full.
    while (static_cast<int>(out.size()) < count) {
        const int wanted = std::max(1, count - static_cast<int>(out.size()));
        std::vector<ViewRow> page = primary_.read(at, wanted, forward, again);
        if (page.empty()) break;
        // A row without a place whose record was written since (through
        // another view of the file, as a form writes) is that record too.
        const bool sameRecord =
            again && from &&
            ((page.front().anchor == start.anchor && page.front().position == start.position) ||
             (start.anchor.empty() && !start.image.empty() && page.front().image == start.image));
        last = primaryPart(page.back());
        // Fewer records than asked for: none follow them.
        const bool ended = static_cast<int>(page.size()) < wanted;
        std::vector<ViewRow> rows = combineAll(page, forward, sameRecord ? from : nullptr, inclusive);
        for (ViewRow& row : rows) {
            if (static_cast<int>(out.size()) >= count) break;
            out.push_back(std::move(row));
        }
        if (ended) break;
        at = &last;
        again = false;
    }
    return out;
}

std::vector<ViewRow> ViewJoin::locate(std::string_view value, int count) {
    std::vector<ViewRow> found = primary_.locate(value, count);
    if (found.empty()) return found;
    ViewRow first = found.front();
    first.part = 0;
    first.primaryPosition = first.position;
    return read(&first, count, true, true);
}

ViewRow ViewJoin::primaryPart(const ViewRow& row) const {
    ViewRow part = row;
    part.fields.resize(static_cast<std::size_t>(primary_.fieldCount()));
    if (row.part) part.position = row.primaryPosition;
    part.part = 0;
    part.primaryPosition = 0;
    return part;
}

bool ViewJoin::fromLastRead(const ViewRow& row, const ViewRow& loaded, Combined& combined) {
    const Combined* read = nullptr;
    for (const Combined& c : lastRead_)
        if (c.row.primaryPosition == row.primaryPosition && c.row.part == row.part) read = &c;
    if (!read || lastReadStamps_.size() != joins_.size()) return false;
    for (std::size_t j = 0; j < joins_.size(); ++j)
        if (!joins_[j].file->isOpen() || joins_[j].file->changeStamp() != lastReadStamps_[j]) return false;
    // The related records were found by the primary's fields as read.
    const std::size_t primaryFields = static_cast<std::size_t>(primary_.fieldCount());
    if (loaded.fields.size() < primaryFields || read->row.fields.size() != primaryFields ||
        !std::equal(read->row.fields.begin(), read->row.fields.end(), loaded.fields.begin()))
        return false;
    combined.row = loaded;
    combined.row.fields.resize(primaryFields);
    combined.related.assign(joins_.size(), {});
    for (std::size_t j = 0; j < joins_.size(); ++j) {
        const ViewJoinSpec& join = joins_[j];
        if (!read->related[j].empty()) {
            if (readWhole(j, lastReadWhole_)) {
                combined.related[j] = read->related[j];
            } else {
                // Read for the row's fields alone: the record is read whole now.
                std::vector<std::vector<unsigned char>> records = lookUp(j, combined, true);
                if (records.size() != 1) return false;
                combined.related[j] = std::move(records.front());
            }
        }
        // A join nested under this one links from its fields.
        const auto& declared = join.file->declaration().fields;
        const auto& record = combined.related[j].empty() ? cleared_[j] : combined.related[j];
        for (int f : join.fields)
            combined.row.fields.push_back(
                ViewFile::fieldText(declared[static_cast<std::size_t>(f)], record.data()));
    }
    return true;
}

void ViewJoin::load(const ViewRow& row) {
    const ViewRow part = primaryPart(row);
    const Combined* chosen = nullptr;
    std::vector<Combined> rows;
    Combined reread;
    if (loadFromRead_)
        for (const Combined& c : lastRead_)
            if (c.row.primaryPosition == row.primaryPosition && c.row.part == row.part) chosen = &c;
    if (!chosen || loadedPrimary_ != part.position) primary_.load(part);
    if (!chosen) {
        ViewRow loaded = primary_.current();
        if (fromLastRead(row, loaded, reread)) {
            chosen = &reread;
        } else {
            rows = expand(std::move(loaded), true);
            for (const Combined& c : rows)
                if (c.row.part == row.part) chosen = &c;
        }
    }
    loadedPart_ = row.part;
    loadedPrimary_ = part.position;
    for (std::size_t j = 0; j < joins_.size(); ++j) {
        storage::KeyedFile& file = *joins_[j].file;
        if (chosen && !chosen->related[j].empty())
            std::memcpy(file.record(), chosen->related[j].data(), file.recordLength());
        else
            file.clearRecord();
        toBuffer(file);
    }
}

bool ViewJoin::walk(std::optional<ViewRow>& after, int count, const std::function<bool()>& each) {
    bool more = false;
    std::vector<ViewRow> page;
    if (walkValues_ && range_.empty() && !primary_.order().empty()) {
        page = narrowedPage(after, std::max(1, count), more);
    } else {
        page = primary_.read(after ? &*after : nullptr, std::max(1, count), true);
        more = static_cast<int>(page.size()) >= std::max(1, count);
    }
    for (const ViewRow& primaryRow : page) {
        after = primaryRow;
        primary_.load(primaryRow);
        const std::vector<Combined> rows = expand(primaryRow, true);
        for (const Combined& combined : rows) {
            for (std::size_t j = 0; j < joins_.size(); ++j) {
                storage::KeyedFile& file = *joins_[j].file;
                if (combined.related[j].empty())
                    file.clearRecord();
                else
                    std::memcpy(file.record(), combined.related[j].data(), file.recordLength());
                toBuffer(file);
            }
            loadedPart_ = combined.row.part;
            loadedPrimary_ = primaryRow.position;
            if (!each()) return false;
        }
    }
    return more;
}

ViewRow ViewJoin::current() const {
    ViewRow row = primary_.current();
    std::size_t field = static_cast<std::size_t>(primary_.fieldCount());
    row.fields.resize(static_cast<std::size_t>(fieldCount()));
    for (const ViewJoinSpec& j : joins_)
        for (int f : j.fields)
            row.fields[field++] = ViewFile::fieldText(
                j.file->declaration().fields[static_cast<std::size_t>(f)], j.file->record());
    if (loadedPart_ && row.position == loadedPrimary_) {
        row.part = loadedPart_;
        row.primaryPosition = loadedPrimary_;
        row.position = partPosition(loadedPrimary_, loadedPart_);
    }
    return row;
}

void ViewJoin::clearBuffer() {
    primary_.clearBuffer();
    for (const ViewJoinSpec& j : joins_) {
        j.file->clearRecord();
        toBuffer(*j.file);
    }
    loadedPart_ = 0;
    loadedPrimary_ = 0;
}

}  // namespace classlib
