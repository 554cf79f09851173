// The file manager: counted, deferred opens, numbering, field checks and the
// error messages of a data file on one logical thread.
#include "platform/classlib/FileManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/classlib/RelationManager.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace classlib {

namespace {

using storage::FieldType;

bool isInteger(FieldType t) {
    switch (t) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::UShort:
        case FieldType::Long:
        case FieldType::ULong:
        case FieldType::Date:
        case FieldType::Time:
            return true;
        default:
            return false;
    }
}

std::int64_t readInteger(const storage::FieldDeclaration& f, const unsigned char* p) {
    switch (f.type) {
        case FieldType::Byte:
            return *p;
        case FieldType::Short: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case FieldType::UShort: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case FieldType::ULong: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

void writeInteger(const storage::FieldDeclaration& f, unsigned char* p, std::int64_t v) {
    switch (f.type) {
        case FieldType::Byte:
            *p = static_cast<std::uint8_t>(v);
            break;
        case FieldType::Short: {
            auto x = static_cast<std::int16_t>(v);
            std::memcpy(p, &x, 2);
            break;
        }
        case FieldType::UShort: {
            auto x = static_cast<std::uint16_t>(v);
            std::memcpy(p, &x, 2);
            break;
        }
        case FieldType::ULong: {
            auto x = static_cast<std::uint32_t>(v);
            std::memcpy(p, &x, 4);
            break;
        }
        default: {
            auto x = static_cast<std::int32_t>(v);
            std::memcpy(p, &x, 4);
            break;
        }
    }
}

bool isText(FieldType t) {
    return t == FieldType::String || t == FieldType::CString || t == FieldType::PString;
}

std::string readText(const storage::FieldDeclaration& f, const unsigned char* p) {
    std::string s;
    if (f.type == FieldType::PString) {
        const std::size_t n = std::min<std::size_t>(p[0], f.size ? f.size - 1 : 0);
        s.assign(reinterpret_cast<const char*>(p + 1), n);
    } else {
        s.assign(reinterpret_cast<const char*>(p), f.size);
        if (f.type == FieldType::CString) s = s.substr(0, std::min(s.find('\0'), s.size()));
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

void writeText(const storage::FieldDeclaration& f, unsigned char* p, std::string_view s) {
    if (f.type == FieldType::PString) {
        const std::size_t n = std::min<std::size_t>(s.size(), f.size ? f.size - 1 : 0);
        std::memset(p, 0, f.size);
        p[0] = static_cast<unsigned char>(n);
        std::memcpy(p + 1, s.data(), n);
        return;
    }
    const std::size_t n = std::min<std::size_t>(s.size(), f.size);
    std::memset(p, f.type == FieldType::CString ? 0 : ' ', f.size);
    std::memcpy(p, s.data(), n);
}

}  // namespace

std::string fieldValueText(const storage::FieldDeclaration& f, const unsigned char* record) {
    const unsigned char* p = record + f.offset;
    if (isInteger(f.type)) return std::to_string(readInteger(f, p));
    if (isText(f.type)) return readText(f, p);
    if (f.type == FieldType::SReal) {
        float v;
        std::memcpy(&v, p, 4);
        return std::to_string(v);
    }
    if (f.type == FieldType::Real) {
        double v;
        std::memcpy(&v, p, 8);
        return std::to_string(v);
    }
    return std::string(reinterpret_cast<const char*>(p), f.size);
}

bool sameFieldValue(const storage::FieldDeclaration& a, const unsigned char* recordA,
                    const storage::FieldDeclaration& b, const unsigned char* recordB, bool noCase) {
    if (isInteger(a.type) && isInteger(b.type))
        return readInteger(a, recordA + a.offset) == readInteger(b, recordB + b.offset);
    if (isText(a.type) && isText(b.type)) {
        const std::string x = readText(a, recordA + a.offset), y = readText(b, recordB + b.offset);
        return noCase ? rt::upper(x) == rt::upper(y) : x == y;
    }
    if (a.type == b.type && a.size == b.size)
        return std::memcmp(recordA + a.offset, recordB + b.offset, a.size) == 0;
    return fieldValueText(a, recordA) == fieldValueText(b, recordB);
}

void assignFieldValue(const storage::FieldDeclaration& to, unsigned char* recordTo,
                      const storage::FieldDeclaration& from, const unsigned char* recordFrom) {
    if (to.type == from.type && to.size == from.size) {
        std::memmove(recordTo + to.offset, recordFrom + from.offset, to.size);
    } else if (isInteger(to.type) && isInteger(from.type)) {
        writeInteger(to, recordTo + to.offset, readInteger(from, recordFrom + from.offset));
    } else if (isText(to.type) && isText(from.type)) {
        writeText(to, recordTo + to.offset, readText(from, recordFrom + from.offset));
    } else if (isInteger(to.type) && isText(from.type)) {
        writeInteger(to, recordTo + to.offset, std::atoll(readText(from, recordFrom + from.offset).c_str()));
    } else if (isText(to.type)) {
        writeText(to, recordTo + to.offset, fieldValueText(from, recordFrom));
    }
}

void clearFieldValue(const storage::FieldDeclaration& f, unsigned char* record, int lowest) {
    unsigned char* p = record + f.offset;
    if (isText(f.type)) {
        if (lowest == 0) {
            writeText(f, p, "");
        } else if (f.type == FieldType::PString) {
            std::memset(p, lowest < 0 ? 0 : 0xFF, f.size);
            p[0] = lowest < 0 ? 0 : static_cast<unsigned char>(f.size - 1);
        } else {
            std::memset(p, lowest < 0 ? 0 : 0xFF, f.size);
        }
        return;
    }
    if (isInteger(f.type) && lowest != 0) {
        std::int64_t low = 0, high = 0;
        switch (f.type) {
            case FieldType::Byte:
                high = 255;
                break;
            case FieldType::Short:
                low = -32768;
                high = 32767;
                break;
            case FieldType::UShort:
                high = 65535;
                break;
            case FieldType::ULong:
                high = 4294967295LL;
                break;
            default:
                low = std::numeric_limits<std::int32_t>::min();
                high = std::numeric_limits<std::int32_t>::max();
        }
        writeInteger(f, p, lowest < 0 ? low : high);
        return;
    }
    if (f.type == FieldType::SReal && lowest != 0) {
        const float v = lowest < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        std::memcpy(p, &v, 4);
        return;
    }
    if (f.type == FieldType::Real && lowest != 0) {
        const double v =
            lowest < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        std::memcpy(p, &v, 8);
        return;
    }
    std::memset(p, 0, f.size);
}

// ---- set-up --------------------------------------------------------------------

// Managers are killed (files closed, names unbound) by their thread's end;
// a manager destroyed without that only lets go of its file.
FileManager::~FileManager() {
    closePhysical();
}

void FileManager::Init(const storage::FileDeclaration* declaration, void* buffer, std::string label,
                       rt::ErrorClass* errors) {
    declaration_ = declaration;
    buffer_ = buffer;
    label_ = std::move(label);
    errors_ = errors;
    initialised_ = false;
}

void FileManager::Kill() {
    while (openCount_ > 0) Close();
    closePhysical();
    users_.clear();
    saves_.clear();
}

void FileManager::SetOpenMode(std::uint8_t mode) {
    openMode_ = mode;
}

// Once per thread: the file, its name and its open settings.
void FileManager::firstUse() {
    if (initialised_) return;
    initialised_ = true;
    switch (declaration_->driver) {
        case storage::Driver::Ascii:
            lines_ = std::make_unique<storage::LineFile>(*declaration_);
            break;
        case storage::Driver::Odbc:
            table_ = std::make_unique<storage::OdbcTable>(*declaration_);
            break;
        default:
            file_ = std::make_unique<storage::KeyedFile>(*declaration_);
    }
    label_ = FileName();
    if (!openMode_) openMode_ = declaration_->openMode;
    createWhenMissing = declaration_->driver != storage::Driver::Odbc && declaration_->createWhenMissing();
}

std::string FileManager::FileName() const {
    if (file_) return file_->name();
    if (lines_) return storage::currentName(*declaration_);
    if (table_) return std::string(declaration_->physicalName);
    return label_;
}

// ---- the driver ------------------------------------------------------------------

unsigned char* FileManager::driverRecord() const {
    if (lines_) return lines_->record();
    if (table_) return table_->record();
    return file_->record();
}

int FileManager::driverError() const {
    if (lines_) return lines_->error();
    if (table_) return table_->error();
    return file_ ? file_->error() : storage::NoError;
}

std::string_view FileManager::driverErrorText() const {
    return storage::errorText(driverError());
}

int FileManager::driverOpen(std::uint8_t mode) {
    if (lines_) return lines_->open(mode);
    if (table_) return table_->open(mode);
    return file_->open(mode);
}

int FileManager::driverCreate() {
    if (lines_) return lines_->create();
    if (table_) return storage::NotSupported;  // the data source's tables are never made here
    return file_->create();
}

void FileManager::driverClearRecord() {
    if (lines_)
        lines_->clearRecord();
    else if (table_)
        table_->clearRecord();
    else
        file_->clearRecord();
}

long FileManager::Records() {
    if (UseFile(use_type::Benign)) return -1;
    long n = lines_ ? lines_->records() : table_ ? table_->records() : file_->records();
    error_ = driverError();
    return error_ ? -1 : n;
}

std::string FileManager::KeyDescription(int key) const {
    const storage::KeyDeclaration& k = declaration_->keys[key];
    std::string d(k.description.empty() ? k.label : k.description);
    return d.substr(0, 40);
}

std::string FileManager::procedureName() const {
    return errors_ ? errors_->procedureName() : std::string();
}

rt::ErrorResponse FileManager::ReportError(int id) {
    if (!errors_) return rt::ErrorResponse::Ok;
    if (driverError()) rt::setError(driverError(), std::string(driverErrorText()));
    errors_->setFile(FileName());
    return errors_->report(id);
}

int FileManager::driverFail(int code) {
    error_ = code;
    return level::Notify;
}

// ---- open, use, close ------------------------------------------------------------

int FileManager::countOpen() {
    if (!initialised_) firstUse();
    if (openCount_++ == 0) expr::bindRecord(*declaration_, buffer_);
    const std::string procedure = procedureName();
    if (users_.empty() || users_.back().procedure != procedure) {
        ProcedureUse use;
        use.procedure = procedure;
        users_.push_back(std::move(use));
    }
    ++users_.back().opens;
    return level::Benign;
}

int FileManager::Open() {
    return countOpen();
}
int FileManager::TryOpen() {
    return countOpen();
}

int FileManager::Close() {
    if (openCount_ == 0) return level::Benign;
    if (!users_.empty() && --users_.back().opens <= 0) {
        ProcedureUse leaving = std::move(users_.back());
        users_.pop_back();
        if (leaving.saved && leaving.highestUse < use_type::Returns) restoreState(*leaving.saved, true);
    }
    if (--openCount_ == 0) {
        expr::unbindRecord(buffer_);
        closePhysical();
        implicitOpen_ = false;
    }
    return level::Benign;
}

void FileManager::closePhysical() {
    if (physicallyOpen_) {
        if (lines_) lines_->close();
        if (table_) table_->close();
        if (file_) file_->close();
    }
    physicallyOpen_ = false;
}

void FileManager::noteProcedureUse(int useType) {
    if (users_.empty() || useType == use_type::Benign || useType == use_type::Initialise) return;
    ProcedureUse& use = users_.back();
    if (!use.decided) {
        use.decided = true;
        // Another procedure of this thread used the file before: keep its state.
        if (users_.size() > 1 && (useType == use_type::Uses || useType == use_type::Corrupts))
            use.saved = captureState();
    }
    use.highestUse = std::max(use.highestUse, useType);
}

int FileManager::UseFile(int useType) {
    if (!initialised_) firstUse();
    if (useType == use_type::Initialise) return level::Benign;
    if (openCount_ == 0) {
        countOpen();  // an implicit open, undone by a later Close or when the thread ends
        implicitOpen_ = true;
    }
    if (!physicallyOpen_) {
        if (int rc = openPhysical()) return rc;
    }
    noteProcedureUse(useType);
    return level::Benign;
}

int FileManager::openPhysical() {
    std::uint8_t mode = *openMode_;
    for (int round = 0; round < 2; ++round) {
        int rc = driverOpen(mode);
        if (rc == storage::AccessDenied) {
            if (file_) file_->send("Recover=" + std::to_string(lockRecoverSeconds));
            rc = driverOpen(mode);
            if (rc == storage::AccessDenied) {
                // A data source refusing the connection refuses it read-only
                // too: there is no read-only way to offer.
                if ((mode & 0x0F) == storage::open_mode::readOnly || table_) {
                    ReportError(rt::Msg::OpenError);
                    return level::Fatal;
                }
                ReportError(rt::Msg::AccessDenied);
                mode = static_cast<std::uint8_t>((mode & 0xF0) | storage::open_mode::readOnly);
                continue;
            }
        }
        switch (rc) {
            case storage::NoError:
                physicallyOpen_ = true;
                order_ = -1;
                return level::Benign;
            case storage::FileNotFound:
                if (!createWhenMissing) {
                    ReportError(rt::Msg::OpenError);
                    return level::Fatal;
                }
                if (driverCreate()) {
                    ReportError(rt::Msg::CreateError);
                    return level::Fatal;
                }
                continue;
            case storage::KeysNeedRebuild:
                ReportError(rt::Msg::InvalidKey);
                if (!file_ || file_->build()) {
                    ReportError(rt::Msg::BuildKeyError);
                    return level::Fatal;
                }
                continue;
            case storage::InvalidStructure:
                ReportError(rt::Msg::InvalidFile);
                return level::Fatal;
            default:
                ReportError(rt::Msg::OpenError);
                return level::Fatal;
        }
    }
    ReportError(rt::Msg::OpenError);
    return level::Fatal;
}

// ---- record state ----------------------------------------------------------------

FileManager::SavedState FileManager::captureState() const {
    SavedState s;
    s.buffer.assign(Buffer(), Buffer() + RecordLength());
    s.order = order_;
    if (file_ && physicallyOpen_) s.position = file_->position();
    return s;
}

void FileManager::restoreState(const SavedState& state, bool restoreBuffer) {
    if (file_ && physicallyOpen_) {
        file_->set(state.order);
        order_ = state.order;
        if (!state.position.empty() && file_->reset(state.position) == storage::NoError) file_->next();
    }
    if (restoreBuffer) std::memcpy(Buffer(), state.buffer.data(), RecordLength());
}

int FileManager::SaveFile() {
    UseFile(use_type::Benign);
    saves_.emplace_back(++lastSaveId_, captureState());
    return lastSaveId_;
}

void FileManager::RestoreFile(int& id, bool restoreBuffer) {
    for (auto it = saves_.begin(); it != saves_.end(); ++it)
        if (it->first == id) {
            restoreState(it->second, restoreBuffer);
            saves_.erase(it);
            break;
        }
    id = 0;
}

int FileManager::SaveBuffer() {
    SavedState s;
    s.buffer.assign(Buffer(), Buffer() + RecordLength());
    s.order = -2;  // buffer only
    saves_.emplace_back(++lastSaveId_, std::move(s));
    return lastSaveId_;
}

void FileManager::RestoreBuffer(int& id, bool restoreBuffer) {
    for (auto it = saves_.begin(); it != saves_.end(); ++it)
        if (it->first == id) {
            if (restoreBuffer) std::memcpy(Buffer(), it->second.buffer.data(), RecordLength());
            saves_.erase(it);
            break;
        }
    id = 0;
}

// ---- reading -----------------------------------------------------------------------

void FileManager::toFile() {
    std::memcpy(driverRecord(), Buffer(), RecordLength());
}
void FileManager::fromFile() {
    std::memcpy(Buffer(), driverRecord(), RecordLength());
}

int FileManager::SetOrder(int key) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    order_ = key;
    eof_ = false;
    // A line file reads in its own order only.
    if (lines_) return lines_->set() ? driverFail(lines_->error()) : level::Benign;
    if (table_) return table_->set(key) ? driverFail(table_->error()) : level::Benign;
    return file_->set(key) ? driverFail(file_->error()) : level::Benign;
}

int FileManager::SetOrderFromBuffer(int key) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (!file_) return driverFail(storage::NotSupported);
    order_ = key;
    eof_ = false;
    toFile();
    return file_->setFromRecord(key) ? driverFail(file_->error()) : level::Benign;
}

std::string FileManager::Position() const {
    return file_ && physicallyOpen_ ? file_->position() : std::string();
}

int FileManager::TryReget(const std::string& position) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (!file_) return driverFail(storage::NotSupported);
    file_->watch();
    if (file_->getByPosition(position)) return driverFail(file_->error());
    fromFile();
    return level::Benign;
}

int FileManager::read(bool forward, bool report) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    error_ = 0;
    int rc;
    if (file_) {
        file_->watch();
        rc = forward ? file_->next() : file_->previous();
    } else if (!forward) {
        rc = storage::NotSupported;  // line files and the data source's tables read forward only
    } else {
        rc = lines_ ? lines_->next() : table_->next();
    }
    if (rc == storage::NoError) {
        eof_ = false;
        fromFile();
        return level::Benign;
    }
    error_ = rc;
    if (rc == storage::NoRecord) {
        eof_ = true;
        return level::Notify;
    }
    if (report) ReportError(rc == storage::AccessDenied ? rt::Msg::RecordHeld : rt::Msg::RetrieveError);
    return level::Notify;
}

int FileManager::Next() {
    return read(true, true);
}
int FileManager::TryNext() {
    return read(true, false);
}
int FileManager::Previous() {
    return read(false, true);
}
int FileManager::TryPrevious() {
    return read(false, false);
}

int FileManager::fetch(int key, bool clearWhenMissing) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (!file_) return driverFail(storage::NotSupported);
    toFile();
    file_->watch();
    if (file_->get(key)) {
        error_ = file_->error();
        if (clearWhenMissing) {
            file_->clearRecord();
            fromFile();
        }
        return level::Notify;
    }
    error_ = 0;
    fromFile();
    return level::Benign;
}

int FileManager::Fetch(int key) {
    return fetch(key, true);
}
int FileManager::TryFetch(int key) {
    return fetch(key, false);
}

// ---- field checks --------------------------------------------------------------------

int FileManager::ValidateFieldServer(int, bool) {
    return level::Benign;
}

int FileManager::ValidateField(int field) {
    return ValidateFieldServer(field, true);
}

int FileManager::ValidateRecord() {
    for (int i = 0; i < static_cast<int>(declaration_->fields.size()); ++i)
        if (int rc = ValidateFieldServer(i, true)) return rc;
    return level::Benign;
}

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

int FileManager::numberRecord() {
    std::vector<int> autoKeys;
    for (int k = 0; k < static_cast<int>(declaration_->keys.size()); ++k)
        if (declaration_->keys[k].isAutoNumber()) autoKeys.push_back(k);
    if (autoKeys.empty() || !file_) return level::Benign;
    for (;;) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            for (int k : autoKeys) {
                std::int64_t number = 0;
                if (int rc = nextNumber(k, number)) return rc;
                const auto& field = declaration_->fields[declaration_->keys[k].components.back().field];
                writeInteger(field, Buffer() + field.offset, number);
            }
            toFile();
            if (file_->add() == storage::NoError) {
                reserved_ = true;
                reservedKey_ = autoKeys.front();
                return level::Benign;
            }
            error_ = file_->error();
        }
        int failedKey = autoKeys.front();
        toFile();
        for (int k : autoKeys)
            if (file_->duplicate(k)) failedKey = k;
        rt::setError(error_, std::string(storage::errorText(error_)));
        if (errors_) errors_->setKey(KeyDescription(failedKey));
        if (ReportError(rt::Msg::AutoIncrementError) != rt::ErrorResponse::Yes) return level::Notify;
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

// ---- writing -----------------------------------------------------------------------------

int FileManager::reportDuplicate(bool report) {
    if (!report) return level::Notify;
    std::string description(storage::errorText(storage::DuplicateKey));
    std::vector<unsigned char> mine(Buffer(), Buffer() + RecordLength());
    for (int k = 0; file_ && k < static_cast<int>(declaration_->keys.size()); ++k) {
        if (!declaration_->keys[k].isUnique()) continue;
        toFile();
        // A reserved record is itself the current record: every other one counts.
        const bool found = reserved_ ? file_->duplicate(k) : file_->get(k) == storage::NoError;
        if (found) {
            description = KeyDescription(k);
            break;
        }
    }
    std::memcpy(Buffer(), mine.data(), mine.size());
    toFile();
    rt::setError(storage::DuplicateKey, std::string(storage::errorText(storage::DuplicateKey)));
    if (errors_) {
        errors_->setFile(FileName());
        errors_->setMessage(description);
        errors_->report(rt::Msg::DuplicateKey);
    }
    return level::Notify;
}

int FileManager::insert(bool report) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    for (int i = 0; i < static_cast<int>(declaration_->fields.size()); ++i)
        if (int rc = ValidateFieldServer(i, report)) return rc;
    int rc;
    if (!file_) {
        toFile();
        rc = lines_ ? lines_->add() : table_->add();
    } else if (reserved_) {
        rc = regetReserved();
        if (rc == storage::NoError) {
            toFile();
            rc = file_->put();
        }
    } else {
        // A record whose numbered field the caller left 0 is numbered now.
        bool numbered = false;
        for (const auto& k : declaration_->keys)
            if (k.isAutoNumber()) {
                const auto& field = declaration_->fields[k.components.back().field];
                numbered = numbered || readInteger(field, Buffer() + field.offset) == 0;
            }
        if (numbered) {
            if (int n = numberRecord()) return n;
            toFile();
            rc = file_->put();
        } else {
            toFile();
            rc = file_->add();
        }
    }
    error_ = rc;
    if (rc == storage::NoError) {
        reserved_ = false;
        return level::Benign;
    }
    if (rc == storage::DuplicateKey) return reportDuplicate(report);
    if (report) ReportError(rt::Msg::InsertError);
    return level::Notify;
}

int FileManager::Insert() {
    return insert(true);
}
int FileManager::TryInsert() {
    return insert(false);
}

void FileManager::refetchCurrent() {
    for (int k = 0; k < static_cast<int>(declaration_->keys.size()); ++k) {
        if (!declaration_->keys[k].isUnique()) continue;
        toFile();
        file_->watch();
        if (file_->get(k) == storage::NoError) fromFile();
        return;
    }
}

int FileManager::update(bool report, int changedMessage) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    for (int i = 0; i < static_cast<int>(declaration_->fields.size()); ++i)
        if (int rc = ValidateFieldServer(i, report)) return rc;
    toFile();
    const int rc = file_ ? file_->put() : storage::NotSupported;
    error_ = rc;
    if (rc == storage::NoError) return level::Benign;
    if (rc == storage::ChangedByOther) {
        // The other station's version goes into the buffer.
        if (report) ReportError(changedMessage);
        refetchCurrent();
        error_ = storage::ChangedByOther;
        return level::Notify;
    }
    if (rc == storage::DuplicateKey) return reportDuplicate(report);
    if (report) ReportError(rt::Msg::UpdateError);
    return level::Notify;
}

int FileManager::Update() {
    return update(true, rt::Msg::RecordChanged);
}
int FileManager::TryUpdate() {
    return update(false, rt::Msg::RecordChanged);
}
int FileManager::UpdateReporting(int changedMessage) {
    return update(true, changedMessage);
}

void FileManager::ClearBuffer() {
    if (!initialised_) firstUse();
    driverClearRecord();
    fromFile();
}

int FileManager::TryDeleteRecord() {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    error_ = file_ ? file_->erase() : storage::NotSupported;
    return error_ ? level::Notify : level::Benign;
}

int FileManager::DeleteRecord(bool ask) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (ask && errors_ && errors_->report(rt::Msg::ConfirmDelete) != rt::ErrorResponse::Yes)
        return level::Cancel;
    if (TryDeleteRecord()) {
        ReportError(rt::Msg::DeleteError);
        return level::Notify;
    }
    return level::Benign;
}

}  // namespace classlib
