// The file manager: counted, deferred opens, numbering, field checks and the
// error messages of a data file on one logical thread.
#include "platform/classlib/FileManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "platform/classlib/ManagerBuffer.h"
#include "platform/classlib/RelationManager.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace classlib {

// ---- set-up --------------------------------------------------------------------

namespace {

// Which manager owns each driver open, for managerBuffer().
struct Owners {
    // One map serves the managers of different logical threads, so lookups and changes both go
    // through this lock.
    std::mutex mutex;
    std::unordered_map<const storage::KeyedFile*, FileManager*> of;
};

// The object is allocated once and not deleted, so a manager destroyed late in the program's
// shutdown can still take its entry out.
Owners& owners() {
    static auto* o = new Owners;
    return *o;
}

// A null manager removes the entry. A null file is ignored, because a manager may reach this
// before its keyed file has been made.
void own(const storage::KeyedFile* file, FileManager* manager) {
    if (!file) return;
    Owners& o = owners();
    std::lock_guard lock(o.mutex);
    if (manager)
        o.of[file] = manager;
    else
        o.of.erase(file);
}

}  // namespace

// Looks the file up by the address of its KeyedFile object, not by name, and gives null when no
// manager has registered it.
unsigned char* managerBuffer(const storage::KeyedFile& file) {
    Owners& o = owners();
    std::lock_guard lock(o.mutex);
    const auto it = o.of.find(&file);
    return it == o.of.end() ? nullptr : it->second->Buffer();
}

// Managers are killed (files closed, names unbound) by their thread's end;
// a manager destroyed without that only lets go of its file.
FileManager::~FileManager() {
    // The map entry has to go while the KeyedFile still exists. Members are destroyed after this
    // body, and an entry left behind would lead managerBuffer() to a dead manager.
    closePhysical();
    own(file_.get(), nullptr);
}

void FileManager::Init(const storage::FileDeclaration* declaration, void* buffer, std::string label,
                       rt::ErrorClass* errors) {
    // Pointers are only stored here, and the declaration is not read until firstUse(). Clearing
    // initialised_ makes the next use run firstUse() again.
    declaration_ = declaration;
    buffer_ = buffer;
    label_ = std::move(label);
    errors_ = errors;
    initialised_ = false;
}

// Closing one count at a time unwinds the procedures from the innermost out, so the record states
// they saved are put back on the way. Ids handed out by SaveFile and SaveBuffer are void
// afterwards.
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
        case storage::Driver::Clipper:
            dbase_ = std::make_unique<storage::DbaseTable>(*declaration_);
            break;
        default:
            // The keyed file is not built here: File() makes it when something first needs it. An
            // earlier one is unregistered before it is destroyed, so that the map holds no stale
            // address.
            own(file_.get(), nullptr);
            file_.reset();
            keyedDriver_ = true;
    }
    label_ = FileName();
    // openMode_ is an optional, so a mode given through SetOpenMode before first use wins over the
    // declared one, even when that mode is 0.
    if (!openMode_) openMode_ = declaration_->openMode;
    createWhenMissing = declaration_->driver != storage::Driver::Odbc && declaration_->createWhenMissing();
}

// Runs from the const File(), which is why file_ is mutable and the cast is needed. Registering
// the file at once lets managerBuffer() find this manager from the driver's side.
storage::KeyedFile* FileManager::makeKeyedFile() const {
    file_ = std::make_unique<storage::KeyedFile>(*declaration_);
    own(file_.get(), const_cast<FileManager*>(this));
    return file_.get();
}

// For a keyed file not yet made, the name comes from the declaration, so asking for it does not
// build the driver. Before firstUse() there is no driver at all and the label given to Init is the
// answer.
std::string FileManager::FileName() const {
    if (file_) return file_->name();
    if (keyedDriver_) return storage::currentName(*declaration_);  // as the file would say
    if (lines_) return storage::currentName(*declaration_);
    if (table_) return std::string(declaration_->physicalName);
    if (dbase_) return storage::currentName(*declaration_);
    return label_;
}

// ---- the driver ------------------------------------------------------------------

unsigned char* FileManager::driverRecord() const {
    if (lines_) return lines_->record();
    if (table_) return table_->record();
    if (dbase_) return dbase_->record();
    return File()->record();
}

// Tests file_ rather than calling File(), so asking for the error does not create a keyed file.
// One that was not made yet has no error.
int FileManager::driverError() const {
    if (lines_) return lines_->error();
    if (table_) return table_->error();
    if (dbase_) return dbase_->error();
    return file_ ? file_->error() : storage::NoError;
}

std::string FileManager::driverErrorText() const {
    // A line too long for the record is named, so an import can be mended.
    if (lines_ && lines_->error() == storage::LineTooLong)
        return "Line " + std::to_string(lines_->lineNumber()) + " is longer than the record";
    return std::string(storage::errorText(driverError()));
}

int FileManager::driverOpen(std::uint8_t mode) {
    if (lines_) return lines_->open(mode);
    if (table_) return table_->open(mode);
    if (dbase_) return dbase_->open();  // read only; add() opens for writing when it must
    return File()->open(mode);
}

int FileManager::driverCreate() {
    if (lines_) return lines_->create();
    if (table_) return storage::NotSupported;  // the data source's tables are never made here
    if (dbase_) return dbase_->create();
    return File()->create();
}

void FileManager::driverClearRecord() {
    if (lines_)
        lines_->clearRecord();
    else if (table_)
        table_->clearRecord();
    else if (dbase_)
        dbase_->clearRecord();
    else
        File()->clearRecord();
}

// A Benign use opens the file but leaves the procedure bookkeeping alone, since counting does not
// touch the caller's buffer. Both a failed open and a driver error come back as -1.
long FileManager::Records() {
    if (UseFile(use_type::Benign)) return -1;
    long n = lines_   ? lines_->records()
             : table_ ? table_->records()
             : dbase_ ? dbase_->records()
                      : File()->records();
    error_ = driverError();
    return error_ ? -1 : n;
}

// The key index is not checked and must be a valid position in the declaration's keys. A key
// without a description is quoted by its label, and the text is cut to 40 characters.
std::string FileManager::KeyDescription(int key) const {
    const storage::KeyDeclaration& k = declaration_->keys[key];
    std::string d(k.description.empty() ? k.label : k.description);
    return d.substr(0, 40);
}

std::string FileManager::procedureName() const {
    return errors_ ? errors_->procedureName() : std::string();
}

// Without an error object nothing is shown and the answer is Ok. The driver's error is handed over
// only when there is one, so an error set earlier stays in place otherwise.
rt::ErrorResponse FileManager::ReportError(int id) {
    if (!errors_) return rt::ErrorResponse::Ok;
    if (driverError()) rt::setError(driverError(), driverErrorText());
    errors_->setFile(FileName());
    return errors_->report(id);
}

// Records the code for GetError() and yields the failure result, so that callers can do both in
// one return.
int FileManager::driverFail(int code) {
    error_ = code;
    return level::Notify;
}

// ---- open, use, close ------------------------------------------------------------

int FileManager::countOpen() {
    if (!initialised_) firstUse();
    // Names are bound to the caller's buffer at the first count and stay bound until the last
    // Close, whether or not the file has been opened physically.
    if (openCount_++ == 0) expr::bindRecord(*declaration_, buffer_);
    const std::string procedure = procedureName();
    // Opens are grouped by procedure, innermost last. If A opens twice and then B once, users_
    // holds A with 2 and B with 1; another open by A after that would start a third entry.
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

// Opens at once, so that the caller learns whether the file can be used: a
// missing optional file (a table of a data source that is not there) is the
// caller's decision, never a fatal message. A failed open is not counted.
int FileManager::TryOpen() {
    countOpen();
    if (physicallyOpen_) return level::Benign;
    if (int rc = openPhysical(false)) {
        // The error is kept before Close() undoes the count just made. Counts from earlier opens
        // remain.
        error_ = driverError();
        Close();
        return rc;
    }
    return level::Benign;
}

int FileManager::Close() {
    if (openCount_ == 0) return level::Benign;
    // A close is charged to the innermost entry without checking which procedure calls, so opens
    // and closes must be nested. With A at 2 and B at 1, the first close removes B and the next
    // two remove A.
    if (!users_.empty() && --users_.back().opens <= 0) {
        ProcedureUse leaving = std::move(users_.back());
        users_.pop_back();
        // Must run before closePhysical() below, because order and position can be restored only
        // in an open file. A highest use of 2 (Corrupts) restores the state; 3 (Returns) leaves
        // the record the procedure picked in the buffer.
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
        if (dbase_) dbase_->close();
        if (file_) file_->close();
    }
    physicallyOpen_ = false;
}

void FileManager::noteProcedureUse(int useType) {
    // Benign (4) and Initialise (5) are numbered above Returns (3). If they reached the max()
    // below, they would stop Close() from restoring the caller's state.
    if (users_.empty() || useType == use_type::Benign || useType == use_type::Initialise) return;
    ProcedureUse& use = users_.back();
    // The choice to save is made once, at the procedure's first recorded use, before that
    // operation changes the buffer. If that first use is Returns, nothing is saved, and a later
    // Corrupts does not change this.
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
    // Initialise stops here: the driver is chosen and the settings are read, but nothing is
    // counted or opened.
    if (useType == use_type::Initialise) return level::Benign;
    if (openCount_ == 0) {
        countOpen();  // an implicit open, undone by a later Close or when the thread ends
        implicitOpen_ = true;
    }
    if (!physicallyOpen_) {
        // If this fails, the count stays but the file is still not open, so the next UseFile tries
        // again.
        if (int rc = openPhysical(true)) return rc;
    }
    // Comes after the physical open because captureState() can take the position only from an open
    // file.
    noteProcedureUse(useType);
    return level::Benign;
}

int FileManager::openPhysical(bool report) {
    // A quiet open (TryOpen) leaves every message to its caller.
    const auto say = [&](int id) {
        if (report) ReportError(id);
    };
    std::uint8_t mode = *openMode_;
    bool upgraded = false;
    // The first round may end in a repair (read-only mode, creation, key rebuild or layout
    // upgrade), and the second tries the open again. For example, round 0 finds the file missing
    // and creates it, then round 1 opens it. The limit of two keeps a repair that does not help
    // from looping for ever.
    for (int round = 0; round < 2; ++round) {
        int rc = driverOpen(mode);
        if (rc == storage::AccessDenied) {
            // A keyed file is told the recovery time first, "Recover=10" with the default setting.
            // Other drivers simply get a second try.
            if (file_) file_->send("Recover=" + std::to_string(lockRecoverSeconds));
            rc = driverOpen(mode);
            if (rc == storage::AccessDenied) {
                // A data source refusing the connection refuses it read-only
                // too: there is no read-only way to offer.
                if ((mode & 0x0F) == storage::open_mode::readOnly || table_) {
                    say(rt::Msg::OpenError);
                    return level::Fatal;
                }
                say(rt::Msg::AccessDenied);
                // Replaces the low four bits with read-only access and keeps the high four bits of
                // the requested mode.
                mode = static_cast<std::uint8_t>((mode & 0xF0) | storage::open_mode::readOnly);
                continue;
            }
        }
        switch (rc) {
            case storage::NoError:
                physicallyOpen_ = true;
                // A fresh open starts in file order, whatever order was chosen before the file was
                // last closed.
                order_ = -1;
                return level::Benign;
            case storage::FileNotFound:
                if (!createWhenMissing) {
                    say(rt::Msg::OpenError);
                    return level::Fatal;
                }
                if (driverCreate()) {
                    say(rt::Msg::CreateError);
                    return level::Fatal;
                }
                continue;
            case storage::KeysNeedRebuild:
                say(rt::Msg::InvalidKey);
                // A non-zero result from build() means failure. Only keyed files can be rebuilt,
                // so the other drivers end in the error at once.
                if (!file_ || file_->build()) {
                    say(rt::Msg::BuildKeyError);
                    return level::Fatal;
                }
                continue;
            case storage::InvalidStructure:
                if (!upgraded && file_) {
                    // Allows one upgrade per open: if the structure is still wrong in the next
                    // round, the file is reported as invalid.
                    upgraded = true;
                    if (UpgradeLayout()) continue;
                }
                say(rt::Msg::InvalidFile);
                return level::Fatal;
            default:
                say(rt::Msg::OpenError);
                return level::Fatal;
        }
    }
    say(rt::Msg::OpenError);
    return level::Fatal;
}

// ---- record state ----------------------------------------------------------------

FileManager::SavedState FileManager::captureState() const {
    SavedState s;
    // Copies the caller's buffer, not the driver's record, so edits not yet written are part of
    // the saved state. The position stays empty when there is no open keyed file.
    s.buffer.assign(Buffer(), Buffer() + RecordLength());
    s.order = order_;
    if (file_ && physicallyOpen_) s.position = file_->position();
    return s;
}

void FileManager::restoreState(const SavedState& state, bool restoreBuffer) {
    if (file_ && physicallyOpen_) {
        file_->set(state.order);
        order_ = state.order;
        // next() reads into the driver's own record and fromFile() is not called, so the caller's
        // buffer changes only through the restoreBuffer copy below.
        if (!state.position.empty() && file_->reset(state.position) == storage::NoError) file_->next();
    }
    if (restoreBuffer) std::memcpy(Buffer(), state.buffer.data(), RecordLength());
}

int FileManager::SaveFile() {
    // Brings the file into use first, so that a keyed file has a position to save.
    UseFile(use_type::Benign);
    // Ids start at 1, so 0 can stand for "nothing saved". RestoreFile and RestoreBuffer set the
    // caller's id to 0, and a second restore with it then finds nothing.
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
    // These saves share the list and the id sequence with SaveFile. Such an id belongs to
    // RestoreBuffer, because RestoreFile would pass -2 to the driver as an order.
    s.order = -2;  // buffer only
    saves_.emplace_back(++lastSaveId_, std::move(s));
    return lastSaveId_;
}

void FileManager::RestoreBuffer(int& id, bool restoreBuffer) {
    for (auto it = saves_.begin(); it != saves_.end(); ++it)
        if (it->first == id) {
            // With restoreBuffer false the save is just dropped and the buffer stays as it is.
            if (restoreBuffer) std::memcpy(Buffer(), it->second.buffer.data(), RecordLength());
            saves_.erase(it);
            break;
        }
    id = 0;
}

// ---- reading -----------------------------------------------------------------------

void FileManager::toFile() {
    // The caller's buffer and the driver's record are separate memory of the same length. Drivers
    // work on their own record, so values must be copied over before a write or key lookup, and
    // copied back only after success to keep the caller's buffer intact on failure.
    std::memcpy(driverRecord(), Buffer(), RecordLength());
}
void FileManager::fromFile() {
    std::memcpy(Buffer(), driverRecord(), RecordLength());
}

int FileManager::SetOrder(int key) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    order_ = key;
    // A new order starts a new pass, so an end of file reached earlier no longer counts.
    eof_ = false;
    // A line file reads in its own order only.
    if (lines_) return lines_->set() ? driverFail(lines_->error()) : level::Benign;
    if (table_) return table_->set(key) ? driverFail(table_->error()) : level::Benign;
    if (dbase_) return dbase_->set() ? driverFail(dbase_->error()) : level::Benign;  // file order only
    return file_->set(key) ? driverFail(file_->error()) : level::Benign;
}

int FileManager::SetOrderFromBuffer(int key) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (!file_) return driverFail(storage::NotSupported);
    order_ = key;
    eof_ = false;
    // The driver takes the key values from its own record, so the buffer must be copied before
    // setFromRecord().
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
        rc = storage::NotSupported;  // line files, dBase and the data source's tables read forward only
    } else {
        rc = lines_ ? lines_->next() : table_ ? table_->next() : dbase_->next();
    }
    // The buffer is filled only on success; at end of file or after an error it still holds what
    // the caller had.
    if (rc == storage::NoError) {
        eof_ = false;
        fromFile();
        return level::Benign;
    }
    error_ = rc;
    // End of file also returns Notify, so a reading loop stops on any non-zero result and tells
    // the end from a failure by GetEOF().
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

// Neither form reports a failed lookup. They differ in the buffer: Fetch clears it after a failed
// get, while TryFetch leaves the caller's values.
int FileManager::fetch(int key, bool clearWhenMissing) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    if (!file_) return driverFail(storage::NotSupported);
    toFile();
    file_->watch();
    if (file_->get(key)) {
        error_ = file_->error();
        if (clearWhenMissing) {
            // The driver clears its own record and the result is copied, so the key values the
            // caller searched for are gone from the buffer too.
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
    // The base check passes every field. A class that overrides it should also override
    // HasFieldChecks(), because insert() skips the checks when that answers false.
    return level::Benign;
}

int FileManager::ValidateField(int field) {
    return ValidateFieldServer(field, true);
}

int FileManager::ValidateRecord() {
    // Stops at the first field that fails and returns its result, so later fields are not checked
    // in that call.
    for (int i = 0; i < static_cast<int>(declaration_->fields.size()); ++i)
        if (int rc = ValidateFieldServer(i, true)) return rc;
    return level::Benign;
}

// ---- writing -----------------------------------------------------------------------------

int FileManager::reportDuplicate(bool report) {
    if (!report) return level::Notify;
    std::string description(storage::errorText(storage::DuplicateKey));
    std::vector<unsigned char> mine(Buffer(), Buffer() + RecordLength());
    for (int k = 0; file_ && k < static_cast<int>(declaration_->keys.size()); ++k) {
        if (!declaration_->keys[k].isUnique()) continue;
        // A successful get() puts the record it found into the driver's record, so the caller's
        // values are copied in again before each key is tried.
        toFile();
        // A reserved record is itself the current record: every other one counts.
        const bool found = reserved_ ? file_->duplicate(k) : file_->get(k) == storage::NoError;
        if (found) {
            description = KeyDescription(k);
            break;
        }
    }
    std::memcpy(Buffer(), mine.data(), mine.size());
    // The probes may have left another record's data in the driver's record, so the caller's
    // values go back there.
    toFile();
    // The duplicate error is set by hand instead of through ReportError(), because the probes
    // above have replaced the driver's own last error.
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
    if (HasFieldChecks())
        for (int i = 0; i < static_cast<int>(declaration_->fields.size()); ++i)
            if (int rc = ValidateFieldServer(i, report)) return rc;
    int rc;
    if (!file_) {
        toFile();
        rc = lines_ ? lines_->add() : table_ ? table_->add() : dbase_->add();
    } else if (reserved_) {
        // A reserved record already exists in the file, so it is read again and the buffer written
        // over it with put(); add() would make a second one. toFile() follows the read so that
        // put() writes the caller's values.
        rc = regetReserved();
        if (rc == storage::NoError) {
            toFile();
            rc = file_->put();
        }
    } else {
        // A record whose numbered field the caller left 0 (or blank) is numbered now.
        bool numbered = false;
        for (const auto& k : declaration_->keys)
            if (k.isAutoNumber()) {
                // The numbered field is the last component of its key. For a key over fields 2 and
                // 5 only field 5 is tested, and a 0 or blank there asks for a number.
                const auto& field = declaration_->fields[k.components.back().field];
                numbered =
                    numbered || (isTextField(field.type) ? readText(field, Buffer() + field.offset).empty()
                                                         : readInteger(field, Buffer() + field.offset) == 0);
            }
        if (numbered) {
            // Numbering adds the record as the buffer holds it: written once,
            // with one commit, not added and then written again unchanged.
            if (int n = numberRecord(report)) return n;
            rc = storage::NoError;
        } else {
            toFile();
            rc = file_->add();
        }
    }
    error_ = rc;
    if (rc == storage::NoError) {
        // Once stored, the record is no longer a reservation, and the next insert adds a new one.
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
    // Uses the first unique key and stops there, whether or not the record is found. The key
    // values come from the caller's buffer, which is replaced only when the read succeeds.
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
    // Runs the field checks without asking HasFieldChecks(), unlike insert(), and a refused field
    // ends the update before anything reaches the driver.
    for (int i = 0; i < static_cast<int>(declaration_->fields.size()); ++i)
        if (int rc = ValidateFieldServer(i, report)) return rc;
    toFile();
    // A data source's table writes over the row last read (or loaded into a view).
    const int rc = file_ ? file_->put() : table_ ? table_->put() : storage::NotSupported;
    error_ = rc;
    if (rc == storage::NoError) return level::Benign;
    if (rc == storage::ChangedByOther) {
        // The other station's version goes into the buffer.
        if (report) ReportError(changedMessage);
        // Comes after the message, because ReportError() takes its text from the driver's last
        // error and the read here replaces that.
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
    // Clearing needs the driver to be chosen but not the file to be open, so this neither counts
    // nor opens it.
    if (!initialised_) firstUse();
    driverClearRecord();
    fromFile();
}

int FileManager::TryDeleteRecord() {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    // Removes the driver's current record. The buffer is not copied over first, so its contents do
    // not choose what is deleted.
    error_ = file_ ? file_->erase() : storage::NotSupported;
    return error_ ? level::Notify : level::Benign;
}

int FileManager::DeleteRecord(bool ask) {
    if (int rc = UseFile(use_type::Corrupts)) return rc;
    // The question needs an error object: without one, the delete goes ahead unasked. An answer
    // other than Yes returns Cancel (4), so callers can tell a refusal from a failure (5).
    if (ask && errors_ && errors_->report(rt::Msg::ConfirmDelete) != rt::ErrorResponse::Yes)
        return level::Cancel;
    if (TryDeleteRecord()) {
        ReportError(rt::Msg::DeleteError);
        return level::Notify;
    }
    return level::Benign;
}

}  // namespace classlib
