// The file manager's numbering of auto-numbered keys: priming a new record,
// reserving its number by adding it at once, and giving the reservation up.
//
// - A number field gets the highest number in use + 1 (1 in an empty file);
//   gaps are not filled.
// - A text field (a code table keyed on a short code) gets the next code
//   after the highest, in the field's width: a code of digits counts on,
//   zero-padded to the width ("05" -> "06", "9" in two places -> "10"); other
//   codes count on like an odometer whose letters stay letters and digits stay
//   digits ("S" -> "T", "A9" -> "B0"). When no code is left in the width
//   ("99", "Z"), numbering fails with message 38 and nothing is written: the
//   other fields of the record are never touched.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/FileManager.h"
#include "platform/classlib/RelationManager.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace classlib {

namespace {

// The code after `code` in a text field of `width` characters, or none.
std::optional<std::string> nextTextCode(std::string code, std::size_t width) {
    if (code.empty()) return std::string(width > 1 ? width - 1 : 0, '0') + "1";
    bool digits = true;
    for (char c : code) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        // Count on in decimal, carrying into a new leading digit if need be.
        std::string next = code;
        int i = static_cast<int>(next.size()) - 1;
        for (; i >= 0 && next[i] == '9'; --i) next[i] = '0';
        if (i < 0)
            next.insert(next.begin(), '1');
        else
            ++next[i];
        if (next.size() < width) next.insert(0, width - next.size(), '0');
        if (next.size() > width) return std::nullopt;
        return next;
    }
    code = rt::upper(code);
    for (int i = static_cast<int>(code.size()) - 1; i >= 0; --i) {
        char& c = code[i];
        if (c >= '0' && c < '9') {
            ++c;
            return code;
        }
        if (c >= 'A' && c < 'Z') {
            ++c;
            return code;
        }
        if (c == '9') {
            c = '0';
        } else if (c == 'Z') {
            c = 'A';
        } else {
            return std::nullopt;  // a character that does not count
        }
    }
    return std::nullopt;
}

}  // namespace

// ---- priming and numbering ---------------------------------------------------------------

int FileManager::nextNumber(int key, std::int64_t& number) {
    // The highest number in use, read beside the caller's buffer.
    const storage::FieldDeclaration& field =
        declaration_->fields[declaration_->keys[key].components.back().field];
    std::vector<unsigned char> keep(file_->record(), file_->record() + RecordLength());
    file_->set(key);
    const bool descending = declaration_->keys[key].components.back().descending;
    const int rc = descending ? file_->next() : file_->previous();
    number = 1;
    if (rc == storage::NoError) number = readInteger(field, file_->record() + field.offset) + 1;
    std::memcpy(file_->record(), keep.data(), keep.size());
    file_->set(order_);
    if (rc != storage::NoError && rc != storage::NoRecord) {
        error_ = rc;
        ReportError(rt::Msg::RetrieveError);
        return level::Notify;
    }
    return level::Benign;
}

int FileManager::nextCode(int key, const std::string& after, std::string& code, bool& noneLeft) {
    const storage::FieldDeclaration& field =
        declaration_->fields[declaration_->keys[key].components.back().field];
    noneLeft = false;
    std::string highest = after;
    if (highest.empty()) {
        std::vector<unsigned char> keep(file_->record(), file_->record() + RecordLength());
        file_->set(key);
        const bool descending = declaration_->keys[key].components.back().descending;
        const int rc = descending ? file_->next() : file_->previous();
        if (rc == storage::NoError) highest = readText(field, file_->record() + field.offset);
        std::memcpy(file_->record(), keep.data(), keep.size());
        file_->set(order_);
        if (rc != storage::NoError && rc != storage::NoRecord) {
            error_ = rc;
            ReportError(rt::Msg::RetrieveError);
            return level::Notify;
        }
    }
    const std::size_t width = field.type == storage::FieldType::PString   ? field.size - 1u
                              : field.type == storage::FieldType::CString ? field.size - 1u
                                                                          : field.size;
    const auto next = nextTextCode(highest, width);
    if (!next) {
        noneLeft = true;
        return level::Notify;
    }
    code = *next;
    return level::Benign;
}

// Whether the record in the driver's buffer clashes with another on a numbered key.
bool FileManager::autoKeyTaken(const std::vector<int>& autoKeys) {
    for (int k : autoKeys)
        if (file_->duplicate(k)) return true;
    return false;
}

int FileManager::numberRecord(bool report) {
    std::vector<int> autoKeys;
    for (int k = 0; k < static_cast<int>(declaration_->keys.size()); ++k)
        if (declaration_->keys[k].isAutoNumber()) autoKeys.push_back(k);
    if (autoKeys.empty() || !file_) return level::Benign;
    const std::vector<unsigned char> callers(Buffer(), Buffer() + RecordLength());
    for (;;) {
        // A code refused as a duplicate is counted on from, so a code table
        // whose codes do not sort as numbers still finds a free one.
        std::vector<std::string> triedCodes(autoKeys.size());
        bool noneLeft = false;
        for (int attempt = 0; attempt < 3 && !noneLeft; ++attempt) {
            for (std::size_t i = 0; i < autoKeys.size(); ++i) {
                const int k = autoKeys[i];
                const auto& field = declaration_->fields[declaration_->keys[k].components.back().field];
                if (isTextField(field.type)) {
                    std::string code;
                    if (int rc = nextCode(k, triedCodes[i], code, noneLeft)) {
                        if (noneLeft) break;
                        return rc;
                    }
                    triedCodes[i] = code;
                    writeText(field, Buffer() + field.offset, code);
                } else {
                    std::int64_t number = 0;
                    if (int rc = nextNumber(k, number)) return rc;
                    writeInteger(field, Buffer() + field.offset, number);
                }
            }
            if (noneLeft) break;
            toFile();
            if (file_->add() == storage::NoError) {
                reserved_ = true;
                reservedKey_ = autoKeys.front();
                return level::Benign;
            }
            error_ = file_->error();
            if (error_ == storage::DuplicateKey && !autoKeyTaken(autoKeys)) {
                // Another unique key is taken: no number can cure that, so
                // asking to try again would only repeat the refusal.
                std::memcpy(Buffer(), callers.data(), callers.size());
                toFile();
                return reportDuplicate(report);
            }
        }
        int failedKey = autoKeys.front();
        if (noneLeft) {
            // No code is left in the field's width: the buffer keeps the caller's values.
            for (std::size_t i = 0; i < autoKeys.size(); ++i) {
                const auto& field =
                    declaration_->fields[declaration_->keys[autoKeys[i]].components.back().field];
                if (isTextField(field.type)) failedKey = autoKeys[i];
            }
            error_ = storage::DuplicateKey;
            rt::setError(error_, "No code left");
        } else {
            toFile();
            for (int k : autoKeys)
                if (file_->duplicate(k)) failedKey = k;
            rt::setError(error_, std::string(storage::errorText(error_)));
        }
        if (errors_) errors_->setKey(KeyDescription(failedKey));
        if (errors_) errors_->setFile(FileName());
        if (!errors_ || errors_->report(rt::Msg::AutoIncrementError) != rt::ErrorResponse::Yes)
            return level::Notify;
    }
}

int FileManager::PrimeRecord(bool keepBuffer) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (reserved_) CancelAutoInc();
    if (!keepBuffer) {
        driverClearRecord();
        fromFile();
    }
    PrimeFields();
    return numberRecord();
}

int FileManager::regetReserved() {
    // The reserved record, found again by its number (reads between priming
    // and inserting may have moved the file's current record).
    std::vector<unsigned char> mine(Buffer(), Buffer() + RecordLength());
    toFile();
    const int rc = file_->get(reservedKey_);
    std::memcpy(Buffer(), mine.data(), mine.size());
    return rc;
}

int FileManager::CancelAutoInc(RelationManager* relation) {
    if (!reserved_) return level::Benign;
    reserved_ = false;
    if (!physicallyOpen_) return level::Benign;
    std::vector<unsigned char> mine(Buffer(), Buffer() + RecordLength());
    if (regetReserved() != storage::NoError) return level::Benign;
    fromFile();
    int rc = level::Benign;
    if (relation)
        rc = relation->Delete(false);
    else if (file_->erase())
        rc = driverFail(file_->error());
    std::memcpy(Buffer(), mine.data(), mine.size());
    return rc;
}

}  // namespace classlib
