// A view joined to related files: each row of the primary view is followed by
// fields of the record a related file holds for it, found by that file's key
// from the row's own fields. An outer join keeps rows without a related record
// and clears the related fields; an inner join leaves such rows out.
//
// Order, range, filter and locate are the primary view's; so are the writes.
// Loading a row also loads each related record into its file's buffer (or
// clears that buffer when there is none), as the forms behind a list expect.
#pragma once

#include <utility>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/storage/KeyedFile.h"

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

private:
    // Appends the related fields; false when an inner join finds nothing.
    bool complete(ViewRow& row, bool loadBuffers);
    std::vector<ViewRow> completeAll(std::vector<ViewRow> rows);
    ViewRow primaryPart(const ViewRow& row) const;

    ViewSource& primary_;
    std::vector<ViewJoinSpec> joins_;
};

}  // namespace classlib
