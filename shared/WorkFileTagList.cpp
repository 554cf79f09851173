// The work file's tag list (see WorkFileTagList.h).
#include "shared/WorkFileTagList.h"

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Number.h"
#include "platform/storage/KeyedFile.h"
#include "shared/ReadsWhere.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace shared {

WorkFileTagList::WorkFileTagList(std::string procedure, std::string title)
    : FileListWindow(std::move(procedure), std::move(title), dict::file::ZTW50) {}

classlib::Level WorkFileTagList::TakeEvent() {
    if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
        window.keyCode() == classlib::Key::MouseLeft2) {
        // The event ends here and the base class does not see it, so the double click has no
        // second effect there.
        ToggleOne();
        return classlib::Level::Benign;
    }
    return FileListWindow::TakeEvent();
}

// Button ids stay 0 until the derived window sets them, so field 0 is turned away first; otherwise
// it would match a button that was never added.
bool WorkFileTagList::TakeTagButton(int field) {
    if (field == 0) return false;
    if (field == toggle_)
        ToggleOne();
    else if (field == selectAll_ || field == clearAll_)
        TagAll(field == selectAll_);
    else
        return false;
    return true;
}

// `tag` counts the row's view fields, not the list's columns; any non-zero value shows the tick.
void WorkFileTagList::ShowTag(const classlib::ViewRow& row, classlib::ListRow& shown, int tag) {
    browse_->SetIcon(shown, 1, rt::takenAsNumber<long>(row.fields[static_cast<std::size_t>(tag)]) != 0 ? 1 : 0);
}

void WorkFileTagList::ToggleOne() {
    const int highlight = browse_->Highlight();
    // The highlight counts from 1 and the page from 0, so highlight 3 is page entry 2. Below 1 no
    // row is highlighted and nothing is written.
    if (highlight >= 1) {
        // The highlighted row must be in the record buffer before the flip, because the flip and
        // the write both work on that buffer.
        view_->load(browse_->Page()[static_cast<std::size_t>(highlight - 1)]);
        dict::W50().BREDNUMBER = dict::W50().BREDNUMBER == 0 ? 1 : 0;
        putStraight(dict::Access::ZTW50());
        browse_->ResetFromBuffer();
    }
    window.select(list_);
}

// Every row in one statement, which SQLite writes whole or not at all: a
// failure leaves every tag as it was, and is said. Rows already tagged (or
// untagged) are left alone. The list stays on the highlighted row.
void WorkFileTagList::TagAll(bool tag) {
    window.setBusy(true);
    dict::FileAccessClass& rows = dict::Access::ZTW50();
    int rc = rows.UseFile();
    if (rc == 0) {
        rows.ClearBuffer();
        dict::ZTW50Record tagged = dict::W50();
        // Only BREDNUMBER is named in the assign call below, so the other, cleared fields of this
        // record do not reach the file.
        tagged.BREDNUMBER = tag ? 1 : 0;
        using Op = storage::FieldCondition::Op;
        // Tagging asks for rows equal to 0, clearing for rows not equal to 0. A row holding 5
        // therefore keeps its 5 under Select All and becomes 0 under Clear All.
        const storage::FieldCondition asked = fieldIs("W50:BREDNUMBER", tag ? Op::Equal : Op::NotEqual, 0);
        long changed = 0;
        rc = rows.File()->assign(keyIndex("W50:ANIMALCODEKEY"), rows.Buffer(), 0, &asked,
                                 {fieldIndex("W50:BREDNUMBER")},
                                 reinterpret_cast<const unsigned char*>(&tagged), changed);
    }
    window.setBusy(false);
    if (rc != 0) transactionError(rc);
    // The buffer was cleared above, so the highlighted row is loaded again first; ResetFromBuffer
    // would otherwise position the list by a blank record.
    if (const int highlight = browse_->Highlight(); highlight >= 1)
        view_->load(browse_->Page()[static_cast<std::size_t>(highlight - 1)]);
    browse_->ResetFromBuffer();
    window.select(list_);
}

}  // namespace shared
