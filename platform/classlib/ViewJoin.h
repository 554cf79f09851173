// A view joined to related files: each row of the primary view is followed by
// fields of the records related files hold for it, found by each file's key
// from fields of the row. A join may link from the fields of an earlier join
// (a join nested under it, as deep as needed). A join to one record adds that
// record's fields; a one-to-many join yields one row per related record whose
// leading key components equal the link, in the key's order. An outer join
// keeps a row without a related record, its related fields (and those of
// every join nested under it) cleared; an inner join leaves such rows out.
// Several one-to-many joins side by side give every combination, the earlier
// join's order outermost.
//
// Order, range and locate are the primary view's; so are the writes. Loading
// a row also loads each related record of that row into its file's buffer
// (the buffer of the file manager owning the join's file, and the file's
// driver record), or clears it when there is none, as forms and report bands
// behind the view expect; a report's break values and totals over joined
// fields therefore see the combined row. Reading rows, by contrast, looks a
// related record up for the join's own fields only (unless a filter text or
// a report's pass needs the records whole), as a view projects; within one
// read a record that several rows name is looked up once. Loading a row of
// the last read takes the related records that read found whole, as long as
// nothing was written to their files since, and looks up whole the others.
//
// A filter text may name the related files' fields beside the primary's: each
// combined row is tested with its own record and its related records bound
// under their files' prefixes, in buffers of the view's own, so no file's
// record buffer changes and nothing else on the thread sees those names
// meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <optional>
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
    int key = 0;  // the related file's key to look up by
    // Combined-row field (the primary's fields, then each earlier join's
    // fields in the order added) -> related declared field, the key's leading
    // components in order: all of them for a join to one record.
    std::vector<std::pair<int, int>> link;
    std::vector<int> fields;  // related declared fields appended to each row
    bool inner = false;
    bool many = false;  // one row per related record
};

class ViewJoin : public ViewSource {
public:
    explicit ViewJoin(ViewSource& primary);
    // Throws std::invalid_argument for a link from a field the row does not have yet.
    void addJoin(ViewJoinSpec join);

    int fieldCount() const override;
    void setOrder(SortOrder order) override { primary_.setOrder(std::move(order)); }
    const SortOrder& order() const override { return primary_.order(); }
    void setRange(std::vector<std::string> prefix) override {
        range_ = prefix;
        primary_.setRange(std::move(prefix));
    }
    // A test of the combined row (beside setFilterText).
    void setFilter(std::function<bool(const ViewRow&)> filter) override { rowFilter_ = std::move(filter); }
    std::vector<ViewRow> read(const ViewRow* from, int count, bool forward, bool inclusive = false) override;
    std::vector<ViewRow> locate(std::string_view value, int count) override;
    // The primary's rows (see ViewSource), unless a filter text or a
    // report's pass needs its records whole.
    void setShownFieldsOnly(bool on) override { shownOnly_ = on; }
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

    // Lets the primary hand over only the records some combined row of which
    // could pass a filter text over the primary's and the related files'
    // fields: the part of the text that names the primary's own fields alone
    // and holds whenever the whole text holds becomes the primary's filter
    // text (in place of any filter it had), so a record that fails it is
    // left out before its related records are looked up, and its simple
    // comparisons are tested by SQLite. A reader that still tests the whole
    // text (a walk's visitor, or setFilterText) sees the same rows as without
    // it. Returns the part given to the primary: empty when there is none
    // (the primary is then left unfiltered) or the primary is no file view.
    std::string narrowPrimary(const std::string& filterText);

    // Lets a walk pass over the primary records that no record of a join
    // could let through a filter text: for each join linked from the
    // primary's leading order field alone, the part of the text that names
    // that join's file's fields alone and holds whenever the whole text holds
    // is taken, when it fails on the join's cleared record (or the join is
    // inner); the join's file is read once for the records that pass it (its
    // simple comparisons tested by SQLite), and the walk then reads only the
    // primary records whose leading order field holds one of their link
    // values, each looked up by its value. A part that cannot be evaluated
    // on a record narrows nothing; a view with a range walks unnarrowed, and
    // so does a walk whose values pass a share of the primary file's records
    // (reading them all in order then costs less than a look-up for each).
    // Reads, locates and loads are not affected. Returns the parts used, each
    // in brackets, joined by " AND " (empty: none).
    std::string narrowWalk(const std::string& filterText);

    // For a report's pass, which loads each row it reads straight after the
    // read: load then takes the related records the last read found instead
    // of looking them all up again, and loads the primary record once for
    // all of its rows. Off by default: a list loads a row later, and must
    // see the records as they are then.
    void setLoadFromRead(bool on);

    // The joins' files, in the order added (their buffers are the row's related buffers).
    std::vector<storage::KeyedFile*> files() const;

    // A forward walk for a process that visits every combined row once: the
    // next `count` primary records after `after` (from the start when empty),
    // each loaded once, and for each of its combined rows in order the
    // related records loaded into their files' buffers (as load does) before
    // `each` runs. The primary is read once and each related record looked up
    // once, so a pass costs no more than reading the files; load would expand
    // a record again for every row. The filters are not applied (the walker
    // tests the rows itself). `each` answers false to stop; the walk answers
    // whether more primary records may follow (false at the end or when stopped).
    bool walk(std::optional<ViewRow>& after, int count, const std::function<bool()>& each);

  private:
    // One combined row with each join's related record (empty: none).
    struct Combined {
        ViewRow row;
        std::vector<std::vector<unsigned char>> related;
    };
    // Every combined row one primary row yields, in order, the filters not
    // applied. `whole`: each related record read whole, as loading needs;
    // else a join to one record reads only the fields the row shows.
    std::vector<Combined> expand(ViewRow primaryRow, bool whole);
    // The records join j holds for the partial row (its buffer kept).
    std::vector<std::vector<unsigned char>> lookUp(std::size_t j, const Combined& partial, bool whole);
    // Whether join j's records in a combined row of a read are whole records.
    bool readWhole(std::size_t j, bool whole) const { return whole || joins_[j].many; }
    // The rows of the primary rows that pass the filters, in the reading direction.
    std::vector<ViewRow> combineAll(std::vector<ViewRow>& primaryRows, bool forward, const ViewRow* after,
                                    bool inclusive);
    // The combined row `row` of the last read, its related records taken as
    // that read found them where they were read whole and nothing was
    // written to their files since, the others looked up whole; `loaded` is
    // the primary record now in the buffer. False when the last read did not
    // yield that row or it cannot be taken so.
    bool fromLastRead(const ViewRow& row, const ViewRow& loaded, Combined& combined);
    ViewRow primaryPart(const ViewRow& row) const;
    // Whether the combined row passes the filter text (its records bound).
    bool passes(const Combined& combined);
    // The records of the next values of a narrowed walk after `after`, up
    // to `count` of them; `more` tells whether values are left.
    std::vector<ViewRow> narrowedPage(const std::optional<ViewRow>& after, int count, bool& more);

    ViewSource& primary_;
    std::vector<ViewJoinSpec> joins_;
    std::vector<int> parent_;                          // the join each join links from (-1: the primary)
    std::vector<int> firstField_;                      // where each join's fields start in the combined row
    std::vector<std::vector<unsigned char>> cleared_;  // each join's file's cleared record
    const storage::FileDeclaration* primaryDeclaration_ = nullptr;
    std::function<bool(const ViewRow&)> rowFilter_;
    std::shared_ptr<expr::Filter> filter_;
    std::string filterError_;
    std::vector<unsigned char> primaryRecord_;         // the row's record, as the filter sees it
    std::vector<std::vector<unsigned char>> related_;  // each join's related record, likewise
    std::uint32_t loadedPart_ = 0;
    std::uint64_t loadedPrimary_ = 0;
    bool loadFromRead_ = false;
    bool shownOnly_ = false;
    // The combined rows of the last read (the primary's fields and the related
    // records), whether its records were read whole, and the joins' files'
    // change stamps as the read began.
    std::vector<Combined> lastRead_;
    bool lastReadWhole_ = false;
    std::vector<std::uint64_t> lastReadStamps_;
    // While a read combines its rows: each join to one record's look-ups by
    // their link values, so a record that many rows name (a sire of several
    // calvings, or none) is read once.
    struct LookedUp {
        std::size_t join;
        bool whole;
        std::string link;
        std::vector<std::vector<unsigned char>> found;
    };
    std::vector<LookedUp> lookedUp_;
    bool rememberLookUps_ = false;
    std::vector<unsigned char> keptRecord_;  // a joined file's record while a look-up uses its buffer
    std::vector<std::string> range_;  // the range set through this view
    // A narrowed walk's values of the leading order field, in the order's
    // direction, each ready for comparing and as the text to look it up by.
    std::optional<std::vector<std::pair<SortValue, std::string>>> walkValues_;
};

}  // namespace classlib
