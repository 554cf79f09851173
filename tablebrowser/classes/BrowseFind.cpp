// The browse window's search and replace. "All" changes every matching
// record from the current one to the end of the view in one transaction: a
// write the rules or the file refuse undoes the whole run and says so, so
// the table is never left half replaced.
#include <chrono>
#include <unordered_set>
#include <vector>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewSource.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/OdbcTable.h"
#include "platform/storage/Transaction.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/FindReplace.h"

namespace tablebrowser {

namespace {

constexpr int kRowsPerRead = 500;

std::string shown(const std::string& value, const std::string& picture) {
    const std::string text = rt::clip(value);
    return picture.empty() ? text : rt::clip(rt::format(text, picture));
}

}  // namespace

bool BrowseFind::ask(int column, ColumnSettings& settings, const FindColumn& about, int viewField,
                     int declaredField) {
    if (!AskFindSettings(settings, about)) {
        column_ = 0;
        return false;
    }
    column_ = column;
    settings_ = &settings;
    viewField_ = viewField;
    declaredField_ = declaredField;
    label_ = rt::clip(about.fieldName);
    picture_ = about.picture;
    return true;
}

void BrowseFind::next(bool skip) {
    if (!active()) return;
    const int highlight = list_.Highlight();
    if (highlight < 1) return;  // nothing to start from; the search stays on
    if (settings_->colreplace && !allowChange) {
        column_ = 0;
        rt::message(said("Changes are not allowed in this table"), said("Replace"), rt::Icon::Exclamation);
        return;
    }
    classlib::ViewRow from = list_.Page()[static_cast<std::size_t>(highlight - 1)];
    bool inclusive = !skip;
    for (;;) {
        const std::vector<classlib::ViewRow> rows = view_.read(&from, kRowsPerRead, true, inclusive);
        if (rows.empty()) {
            column_ = 0;  // the end of the view ends the search, without a word
            return;
        }
        inclusive = false;
        from = rows.back();
        for (const classlib::ViewRow& row : rows) {
            if (!MatchFindValue(row.fields.at(static_cast<std::size_t>(viewField_)), *settings_)) continue;
            view_.load(row);  // read again by its position
            list_.ResetFromBuffer();
            if (!settings_->colreplace) return;
            const std::size_t answer = rt::message(
                said("%1||Replace: %2|With:         %3", {label_, shown(settings_->colfindstring, picture_),
                                                          shown(settings_->colreplacestring, picture_)}),
                said("Confirm"), rt::Icon::Question, said("Yes|No|All|Cancel"));
            if (answer == 3) {
                replaceAll(row);
                return;
            }
            if (answer != 1 && answer != 2) {
                column_ = 0;
                list_.ResetFromBuffer();
                return;
            }
            if (answer == 1) {
                if (!replaceAt()) {
                    column_ = 0;
                    return;
                }
                list_.ResetFromBuffer();
            }
            // On from the record just answered (where a replace may have moved it).
            from = answer == 1 ? view_.current() : row;
            break;
        }
    }
}

// The whole field takes the replacement, written through the view (a data
// file's relation manager and its rules, or the data source's table).
bool BrowseFind::replaceAt() {
    classlib::ViewFile::setFieldText(declaration_.fields[static_cast<std::size_t>(declaredField_)], buffer_,
                                     rt::clip(settings_->colreplacestring));
    const int rc = view_.put();
    if (rc == 0) return true;
    if (!classlib::writeFailureShown(view_, rc, false))
        rt::message(writeErrorText(), said("Error PUT ThisView"), rt::Icon::Exclamation);
    return false;
}

void BrowseFind::replaceAll(const classlib::ViewRow& start) {
    column_ = 0;
    std::vector<storage::KeyedFile*> files;
    if (file_) files.push_back(file_);
    const int begun = table_ ? table_->logout() : storage::logout(std::chrono::seconds(3), files);
    if (begun != storage::NoError && begun != storage::NotSupported) {
        rt::message(saidError(storage::errorText(begun)), said("Logout Error"), rt::Icon::Exclamation);
        return;
    }
    const bool inTransaction = begun == storage::NoError;
    // A record moved on by its change is not changed twice. A row found by
    // its values (a data source's table) is a new row once changed, so the
    // changed row is remembered too.
    std::unordered_set<std::uint64_t> changed, written;
    classlib::ViewRow from = start, last;
    bool inclusive = true, failed = false;
    while (!failed) {
        const std::vector<classlib::ViewRow> rows = view_.read(&from, kRowsPerRead, true, inclusive);
        if (rows.empty()) break;
        inclusive = false;
        from = rows.back();
        for (const classlib::ViewRow& row : rows) {
            if (changed.contains(row.position) || written.contains(row.position) ||
                !MatchFindValue(row.fields.at(static_cast<std::size_t>(viewField_)), *settings_))
                continue;
            view_.load(row);
            if (!replaceAt()) {
                failed = true;
                break;
            }
            changed.insert(row.position);
            last = view_.current();
            written.insert(last.position);
        }
    }
    int committed = storage::NoError;
    const auto rollback = [this] {
        if (table_)
            table_->rollback();
        else
            storage::rollback();
    };
    if (failed) {
        rollback();
    } else if (inTransaction) {
        committed = table_ ? table_->commit() : storage::commit();
        if (committed != storage::NoError) rollback();
    }
    if (failed || committed != storage::NoError) {
        if (committed != storage::NoError)
            rt::message(saidError(storage::errorText(committed)), said("Error PUT ThisView"),
                        rt::Icon::Exclamation);
        rt::message(said("No record was changed."), said("Replaced"), rt::Icon::Exclamation);
        view_.load(start);
        list_.ResetFromBuffer();
        return;
    }
    if (!changed.empty()) {
        view_.load(last);
        rt::message(said("Number of records changed: %1", {std::to_string(changed.size())}),
                    said("Replaced"));
    } else {
        view_.load(start);
    }
    list_.ResetFromBuffer();
}

}  // namespace tablebrowser
