// The file manager (FILEMANAGER): every read and write of a data file's
// records by the system's procedures goes through one, one object per file
// and logical thread. It keeps the file's open count on its thread, opens the
// file physically on first use (creating it when missing, retrying read-only
// when write access is denied, rebuilding stale keys), numbers auto-numbered
// keys, runs field checks, and reports every failure through the error object
// with the file's name.
//
// What callers rely on:
// - The record buffer is the caller's (the file's per-thread buffer); a
//   failed operation leaves it as the caller put it, except after a record
//   changed by another station, whose version is then loaded.
// - Results: 0 success, 5 failure (reported unless the Try form was used),
//   4 cancelled by the user, 3 the file could not be brought into use.
// - A procedure that first uses a file another procedure of the thread is
//   using gets its own record state: when it closes the file for the last
//   time the caller's buffer, order and position come back, unless the
//   procedure returned a record (use type 3, a picker).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/FileManagerFields.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/storage/DbaseTable.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/LineFile.h"
#include "platform/storage/OdbcTable.h"

namespace classlib {

class RelationManager;

namespace level {
inline constexpr int Benign = 0;
inline constexpr int Fatal = 3;
inline constexpr int Cancel = 4;
inline constexpr int Notify = 5;
}  // namespace level

namespace use_type {
inline constexpr int Uses = 1;
inline constexpr int Corrupts = 2;  // changes the buffer
inline constexpr int Returns = 3;   // returns a record in the buffer
inline constexpr int Benign = 4;    // no bookkeeping
inline constexpr int Initialise = 5;
}  // namespace use_type

class FileManager {
  public:
    FileManager() = default;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;
    virtual ~FileManager();

    // What is particular to the file; the generated classes call it from Init.
    // `declaration` is read at first use (the thread's declaration of the file).
    void Init(const storage::FileDeclaration* declaration, void* buffer, std::string label,
              rt::ErrorClass* errors);
    // Closes the file as often as it is still open on this thread.
    virtual void Kill();

    virtual int UseFile(int useType = use_type::Corrupts);
    int Open();
    // Counts the open and opens the file at once, reporting nothing: 0, or 3
    // when the file cannot be used (GetError() says why) and nothing is counted.
    int TryOpen();
    int Close();
    int OpenCount() const { return openCount_; }
    bool Initialised() const { return initialised_; }

    // Reading: FETCH reads the record whose key equals the buffer's key
    // fields (clearing the buffer when there is none), NEXT and PREVIOUS read
    // on in the current order, setting end of file without a message.
    int Fetch(int key);
    int TryFetch(int key);
    int Next();
    int TryNext();
    int Previous();
    int TryPrevious();
    // The current order (-1 file order) from the start, or from the buffer's key values.
    int SetOrder(int key);
    int SetOrderFromBuffer(int key);
    // Reads the record at a position into the buffer (the current record).
    int TryReget(const std::string& position);
    std::string Position() const;

    virtual int PrimeRecord(bool keepBuffer = false);
    int Insert();
    int TryInsert();
    int Update();
    int TryUpdate();
    // Update reporting a record changed by another station with this message (7, or 8 from a form).
    int UpdateReporting(int changedMessage);
    void ClearBuffer();
    int DeleteRecord(bool ask = false);
    int TryDeleteRecord();
    // Removes the record reserved by numbering, through the relation manager
    // when one is given.
    int CancelAutoInc(RelationManager* relation = nullptr);
    bool Reserved() const { return reserved_; }

    int SaveFile();
    void RestoreFile(int& id, bool restoreBuffer = true);
    int SaveBuffer();
    void RestoreBuffer(int& id, bool restoreBuffer = true);

    int ValidateRecord();
    int ValidateField(int field);

    void SetOpenMode(std::uint8_t mode);
    void SetErrors(rt::ErrorClass* errors) { errors_ = errors; }
    rt::ErrorClass* Errors() const { return errors_; }
    bool GetEOF() const { return eof_; }
    int GetError() const { return error_; }

    // The name messages show: the physical name (or the NAME variable's value).
    std::string FileName() const;
    const std::string& Label() const { return label_; }
    const storage::FileDeclaration& Declaration() const { return *declaration_; }
    unsigned char* Buffer() const { return static_cast<unsigned char*>(buffer_); }
    std::uint32_t RecordLength() const { return declaration_->recordLength; }
    // The driver's view of the file (built at first use): a keyed file, or
    // for the other kinds null and one of the three below.
    // The keyed file's driver (null for other drivers), made at its first use.
    storage::KeyedFile* File() const { return file_ || !keyedDriver_ ? file_.get() : makeKeyedFile(); }
    storage::LineFile* Lines() const { return lines_.get(); }
    storage::OdbcTable* Table() const { return table_.get(); }
    storage::DbaseTable* Dbase() const { return dbase_.get(); }
    // The number of records (lines, rows) of the file; -1 when it cannot be
    // counted (GetError() says why).
    long Records();
    // The description of a key as messages quote it.
    std::string KeyDescription(int key) const;
    // Reports a message of the error object with this file as %File and the
    // driver's last error as %ErrorText.
    rt::ErrorResponse ReportError(int id);

    bool createWhenMissing = true;
    int lockRecoverSeconds = 10;
    // Whether a rewrite checks any field (ValidateFieldServer does more than
    // pass): a relation rule then rewrites the file's records one by one.
    virtual bool HasFieldChecks() const { return false; }

  protected:
    // A field check of the file: Benign, or Notify after reporting "Value Error".
    virtual int ValidateFieldServer(int field, bool handleErrors);
    // Field defaults of a new record.
    virtual void PrimeFields() {}
    // A file stored under an earlier layout of its declaration: brings it to
    // the current one and answers true, or answers false (nothing changed).
    virtual bool UpgradeLayout() { return false; }

  private:
    struct SavedState {
        std::vector<unsigned char> buffer;
        std::string position;
        int order = -1;
    };
    struct ProcedureUse {
        std::string procedure;
        int opens = 0;
        int highestUse = 0;
        bool decided = false;
        std::optional<SavedState> saved;
    };

    void firstUse();
    storage::KeyedFile* makeKeyedFile() const;
    int openPhysical(bool report);
    void closePhysical();
    int countOpen();
    void noteProcedureUse(int useType);
    SavedState captureState() const;
    void restoreState(const SavedState& state, bool restoreBuffer);
    int read(bool forward, bool report);
    int fetch(int key, bool report);
    int insert(bool report);
    int update(bool report, int changedMessage);
    void refetchCurrent();
    // Numbers the buffer's auto-numbered keys and reserves the record. A
    // record refused for a key that is not numbered is a plain duplicate: the
    // buffer keeps the caller's values and it is reported as one (no retry).
    int numberRecord(bool report = true);
    bool autoKeyTaken(const std::vector<int>& autoKeys);
    int nextNumber(int key, std::int64_t& number);
    // The next text code after `after` (after the highest in use when empty).
    int nextCode(int key, const std::string& after, std::string& code, bool& noneLeft);
    int regetReserved();
    int driverFail(int code);
    int reportDuplicate(bool report);
    void toFile();
    void fromFile();
    // The one driver this file is served by.
    unsigned char* driverRecord() const;
    int driverError() const;
    std::string driverErrorText() const;
    int driverOpen(std::uint8_t mode);
    int driverCreate();
    void driverClearRecord();
    std::string procedureName() const;

    const storage::FileDeclaration* declaration_ = nullptr;
    void* buffer_ = nullptr;
    std::string label_;
    rt::ErrorClass* errors_ = nullptr;
    // Made when first needed: most files a relation manager opens with its
    // own are counted open and never read.
    mutable std::unique_ptr<storage::KeyedFile> file_;
    bool keyedDriver_ = false;
    std::unique_ptr<storage::LineFile> lines_;
    std::unique_ptr<storage::OdbcTable> table_;
    std::unique_ptr<storage::DbaseTable> dbase_;
    bool initialised_ = false;
    std::optional<std::uint8_t> openMode_;
    int openCount_ = 0;
    bool physicallyOpen_ = false;
    bool implicitOpen_ = false;
    int order_ = -1;
    bool eof_ = false;
    int error_ = 0;
    bool reserved_ = false;
    int reservedKey_ = -1;
    std::vector<ProcedureUse> users_;
    std::vector<std::pair<int, SavedState>> saves_;
    int lastSaveId_ = 0;
};

}  // namespace classlib
