// A view joined to related files: each row of the primary view is followed by
// fields of the record a related file holds for it, found by that file's key
// from the row's own fields. An outer join keeps rows without a related record
// and clears the related fields; an inner join leaves such rows out.
//
// Order, range, filter and locate are the primary view's; so are the writes.
// Loading a row also loads each related record into its file's buffer (or
// clears that buffer when there is none), as the forms behind a list expect.
//
// A filter text may name the related files' fields beside the primary's: each
// row is tested with its own record and its related records bound under their
// files' prefixes, in buffers of the view's own, so no file's record buffer
// changes and nothing else on the thread sees those names meanwhile.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/storage/KeyedFile.h"

namespace expr {
class Filter;
}

namespace classlib {

struct ViewJoinSpec {
    storage::KeyedFile* file = nullptr;
    int key = 0;                              // the related file's key to look up by
    std::vector<std::pair<int, int>> link;    // primary view field -> related declared field (key components)
    std::vector<int> fields;                  // related declared fields appended to each row
    bool inner = false;
};

class ViewJoin : public ViewSource {
public:
    explicit ViewJoin(ViewSource& primary);
    void addJoin(ViewJoinSpec join);

    int fieldCount() const override;
    void setOrder(SortOrder order) override { primary_.setOrder(std::move(order)); }
    const SortOrder& order() const override { return primary_.order(); }
    void setRange(std::vector<std::string> prefix) override { primary_.setRange(std::move(prefix)); }
    void setFilter(std::function<bool(const ViewRow&)> filter) override { primary_.setFilter(std::move(filter)); }
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) override;
    std::vector<ViewRow> locate(std::string_view value, int count) override;
    void load(const ViewRow& row) override;
    ViewRow current() const override;
    void clearBuffer() override;
    int add() override { return primary_.add(); }
    int put() override { return primary_.put(); }
    int remove() override { return primary_.remove(); }
    std::string duplicateKeyName() const override { return primary_.duplicateKeyName(); }
    const ViewSource& writer() const override { return primary_.writer(); }
    // Orders by the primary's fields only.
    bool canOrder(const SortOrder& order) const override;

    // A filter in the expression language over the primary's and the related
    // files' fields ("C10:COLOURCODE = 'BL' AND C50:DESCRIPTION = 'Black'");
    // empty: none. A text that cannot be evaluated lets no row through;
    // filterError() then says why.
    void setFilterText(const std::string& text);
    std::string filterError() const { return filterError_; }
    // The primary's record layout, for filters naming its fields (a file view
    // primary gives it itself).
    void setPrimaryDeclaration(const storage::FileDeclaration& declaration) { primaryDeclaration_ = &declaration; }

private:
    // Appends the related fields; false when an inner join finds nothing.
    bool complete(ViewRow& row, bool loadBuffers);
    std::vector<ViewRow> completeAll(std::vector<ViewRow> rows);
    ViewRow primaryPart(const ViewRow& row) const;

    // Whether the row (completed, its related records in related_) passes the filter text.
    bool passes(const ViewRow& row);

    ViewSource& primary_;
    std::vector<ViewJoinSpec> joins_;
    const storage::FileDeclaration* primaryDeclaration_ = nullptr;
    std::shared_ptr<expr::Filter> filter_;
    std::string filterError_;
    std::vector<unsigned char> primaryRecord_;           // the row's record, as the filter sees it
    std::vector<std::vector<unsigned char>> related_;    // each join's related record, likewise
};

}  // namespace classlib
