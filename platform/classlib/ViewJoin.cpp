// Views joined to related files (see ViewJoin.h).
#include "platform/classlib/ViewJoin.h"

#include <cstring>
#include <optional>

#include "platform/classlib/ViewFile.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/Text.h"

namespace classlib {

ViewJoin::ViewJoin(ViewSource& primary) : primary_(primary) {
    if (const auto* file = dynamic_cast<const ViewFile*>(&primary)) primaryDeclaration_ = &file->declaration();
}

void ViewJoin::addJoin(ViewJoinSpec join) {
    joins_.push_back(std::move(join));
    related_.resize(joins_.size());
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

bool ViewJoin::passes(const ViewRow& row) {
    if (!filter_) return true;
    if (primaryDeclaration_ && row.image.size() == primaryRecord_.size())
        std::memcpy(primaryRecord_.data(), row.image.data(), row.image.size());
    const bool passes = filter_->passes();
    if (auto error = filter_->takeError()) filterError_ = error->text;
    return passes;
}

int ViewJoin::fieldCount() const {
    int count = primary_.fieldCount();
    for (const ViewJoinSpec& j : joins_) count += static_cast<int>(j.fields.size());
    return count;
}

bool ViewJoin::complete(ViewRow& row, bool loadBuffers) {
    row.fields.resize(static_cast<std::size_t>(primary_.fieldCount()));
    for (const ViewJoinSpec& j : joins_) {
        storage::KeyedFile& file = *j.file;
        const auto& declared = file.declaration().fields;
        std::vector<unsigned char> kept(file.record(), file.record() + file.recordLength());
        file.clearRecord();
        for (const auto& [viewField, childField] : j.link)
            ViewFile::setFieldText(declared[static_cast<std::size_t>(childField)], file.record(),
                                   row.fields.at(static_cast<std::size_t>(viewField)));
        const bool found = file.get(j.key) == 0;
        if (!found) file.clearRecord();  // an outer join's related fields are cleared
        if (filter_) related_[static_cast<std::size_t>(&j - joins_.data())].assign(file.record(), file.record() + file.recordLength());
        for (int f : j.fields) row.fields.push_back(ViewFile::fieldText(declared[static_cast<std::size_t>(f)], file.record()));
        if (!loadBuffers) std::memcpy(file.record(), kept.data(), kept.size());
        if (!found && j.inner) return false;
    }
    return true;
}

std::vector<ViewRow> ViewJoin::completeAll(std::vector<ViewRow> rows) {
    std::vector<ViewRow> out;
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
    for (ViewRow& row : rows)
        if (complete(row, false) && passes(row)) out.push_back(std::move(row));
    return out;
}

std::vector<ViewRow> ViewJoin::read(const ViewRow* from, int count, bool forward, bool inclusive) {
    std::vector<ViewRow> out;
    const ViewRow start = from ? primaryPart(*from) : ViewRow();
    const ViewRow* at = from ? &start : nullptr;
    ViewRow last;
    // Inner joins may leave rows out: read on until the page is full.
    while (static_cast<int>(out.size()) < count) {
        std::vector<ViewRow> page = primary_.read(at, count - static_cast<int>(out.size()), forward, inclusive);
        if (page.empty()) break;
        last = primaryPart(page.back());
        for (ViewRow& row : completeAll(std::move(page))) out.push_back(std::move(row));
        at = &last;
        inclusive = false;
    }
    return out;
}

std::vector<ViewRow> ViewJoin::locate(std::string_view value, int count) {
    std::vector<ViewRow> found = primary_.locate(value, count);
    if (found.empty()) return found;
    return read(&found.front(), count, true, true);
}

ViewRow ViewJoin::primaryPart(const ViewRow& row) const {
    ViewRow part = row;
    part.fields.resize(static_cast<std::size_t>(primary_.fieldCount()));
    return part;
}

void ViewJoin::load(const ViewRow& row) {
    ViewRow part = primaryPart(row);
    primary_.load(part);
    complete(part, true);
}

ViewRow ViewJoin::current() const {
    ViewRow row = primary_.current();
    std::size_t field = static_cast<std::size_t>(primary_.fieldCount());
    row.fields.resize(static_cast<std::size_t>(fieldCount()));
    for (const ViewJoinSpec& j : joins_)
        for (int f : j.fields)
            row.fields[field++] = ViewFile::fieldText(j.file->declaration().fields[static_cast<std::size_t>(f)], j.file->record());
    return row;
}

void ViewJoin::clearBuffer() {
    primary_.clearBuffer();
    for (const ViewJoinSpec& j : joins_) j.file->clearRecord();
}

}  // namespace classlib
