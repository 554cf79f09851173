// The handheld transfer's step window and writer framing (see RecorderStep.h).
#include "worktools/RecorderStep.h"

#include <chrono>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"
#include "platform/storage/OdbcTable.h"
#include "platform/storage/Transaction.h"
#include "worktools/RecorderValues.h"

namespace vlk06 {

namespace {
// Rows between two yields to the other windows, so the bar repaints and
// other threads' windows stay usable during a long step.
constexpr long kRowsPerYield = 200;
}  // namespace

// One list for the process, in the order the steps ran. Each Work() below adds exactly one entry
// on whichever path it leaves, and nothing here empties the list.
std::vector<TableOutcome>& transferOutcomes() {
    static std::vector<TableOutcome> outcomes;
    return outcomes;
}

// Prefers the data source's own message and falls back to the text of the file's error code when
// there is no table object or its message is empty. Call it straight after the failed open.
std::string openFailure(int table) {
    dict::FileAccessClass& file = dict::access(table);
    if (file.Table() && !file.Table()->sourceMessage().empty()) return file.Table()->sourceMessage();
    return std::string(storage::errorText(file.GetError()));
}

RecorderStep::RecorderStep(std::string procedure, std::string title)
    : WindowManager(std::move(procedure), std::move(title)) {
    progress_ = window.add(classlib::ControlType::Progress, "?LOC:PERCENT");
    window.setUse(progress_, classlib::UseBinding::of(percent_));
}

void RecorderStep::OpenFiles() {
    for (int file : files_) dict::relate(file).Open();
}

void RecorderStep::CloseFiles() {
    for (int file : files_) dict::relate(file).Close();
}

// The whole step runs inside Init(), once the base class has opened the window; if it did not
// open, Work() is not run. The window closes as completed even when the work failed, since
// failures are reported through transferOutcomes().
classlib::Level RecorderStep::Init() {
    const classlib::Level level = WindowManager::Init();
    if (!Opened) return level;
    window.setBusy(true);
    Work();
    window.setBusy(false);
    CloseWith(classlib::RequestCompleted);
    return level;
}

void RecorderStep::setTotal(long total) {
    total_ = total;
    counter_ = 0;
}

void RecorderStep::advance() {
    // Counts the row about to be handled as done: with a total of 200, the 50th call shows 25. A
    // total of 0 shows 0 rather than dividing by it.
    percent_ = total_ > 0 ? static_cast<int>((counter_ + 1) * 100 / total_) : 0;
    ++counter_;
    window.display(progress_);
    if (counter_ % kRowsPerYield == 0) rt::yield();
}

RecorderWriter::RecorderWriter(std::string procedure, std::string title, int table)
    : RecorderStep(std::move(procedure), std::move(title)), table_(table) {}

dict::FileAccessClass& RecorderWriter::table() const {
    return dict::access(table_);
}

void RecorderWriter::clearRow() {
    table().ClearBuffer();
}

// The label must name a dictionary field, as the lookup result is used directly. The value is
// fitted to the declared size of that field.
void RecorderWriter::put(std::string_view label, std::string_view value) {
    const std::optional<dict::FieldInfo> field = dict::findField(label);
    classlib::ViewFile::setFieldText(*field->declaration, table().Buffer(),
                                     recorder::text(value, field->declaration->size));
}

// A refused row is only counted and named; the transaction goes on, so the other rows can still be
// committed.
bool RecorderWriter::add(std::string_view name) {
    if (table().TryInsert() == 0) {
        ++outcome_.written;
        return true;
    }
    refuse(name);
    return false;
}

void RecorderWriter::refuse(std::string_view name) {
    ++outcome_.failed;
    if (!name.empty()) outcome_.refused.emplace_back(name);
}

void RecorderWriter::Work() {
    dict::FileAccessClass& file = table();
    outcome_ = {};
    outcome_.table = std::string(file.Declaration().physicalName);
    // The data source and its tables are never created here; a table that
    // cannot be opened is told in the summary, not by ending the program.
    if (file.TryOpen() != 0) {
        outcome_.error = openFailure(table_);
        outcome_.unreachable = true;
        transferOutcomes().push_back(outcome_);
        return;
    }
    storage::OdbcTable& rows = *file.Table();
    // The old rows are deleted inside the transaction, so a later rollback brings them back. If
    // logout() fails, empty() is not reached and the table keeps its rows.
    bool done = rows.logout() == 0 && rows.empty() == 0;
    if (done) {
        Fill();
        done = rows.commit() == 0;
    }
    if (!done) {
        // The message is taken before rollback(), so that it belongs to the call that failed.
        outcome_.error = rows.sourceMessage().empty() ? std::string(rows.errorText()) : rows.sourceMessage();
        rows.rollback();
        // Nothing stays written after the rollback, whatever add() had counted.
        outcome_.written = 0;
    }
    file.Close();
    transferOutcomes().push_back(outcome_);
}

// An empty markedColumn makes Work() take every row, as ReadPZid does.
RecorderReader::RecorderReader(std::string procedure, std::string title, int table, std::string markedColumn)
    : RecorderStep(std::move(procedure), std::move(title)), table_(table), marked_(std::move(markedColumn)) {}

std::string RecorderReader::column(std::string_view label) const {
    const std::optional<dict::FieldInfo> field = dict::findField(label);
    // The row as the data source gave it (the table's own record).
    return dict::fieldText(*field->declaration, dict::access(table_).Table()->record());
}

// Looks for the exact code first, then for a single animal whose code begins with it. On success
// the animal's record is in the ZTC10 buffer, where Take() reads and changes it; otherwise the
// code, even an empty one, is listed as skipped.
bool RecorderReader::findAnimal(std::string_view codeColumn) {
    const std::string code = column(codeColumn);
    dict::FileAccessClass& animals = dict::access(dict::file::ZTC10);
    static const int byCode = dict::findKey("C10:ANIMALCODEKEY")->index;
    auto setCode = [&] {
        animals.ClearBuffer();
        const std::optional<dict::FieldInfo> field = dict::findField("C10:ANIMALCODE");
        classlib::ViewFile::setFieldText(*field->declaration, animals.Buffer(), recorder::fieldText(code, 14));
    };
    if (!code.empty()) {
        setCode();
        if (animals.TryFetch(byCode) == 0) return true;
        // The recorder holds only the first 7 characters of a longer code.
        if (code.size() == 7) {
            // The key is set afresh, since the buffer was last used by the failed fetch.
            setCode();
            std::string found;
            int candidates = 0;
            // In key order the codes sharing the prefix stand together, so the first different one
            // ends the scan. Two matches are enough to give up: "1234567" finds "1234567A" if it
            // stands alone, but nobody if "1234567B" exists too.
            if (animals.SetOrderFromBuffer(byCode) == 0)
                while (candidates < 2 && animals.TryNext() == 0) {
                    const std::string animal = dict::fieldText(*dict::findField("C10:ANIMALCODE")->declaration,
                                                               animals.Buffer());
                    if (animal.size() < 7 || !rt::equalNoCase(std::string_view(animal).substr(0, 7), code)) break;
                    // The scan reads on past the match to see whether it is the only one, so its
                    // position is kept and the record is read again below.
                    found = animals.Position();
                    ++candidates;
                }
            if (candidates == 1 && animals.TryReget(found) == 0) return true;
        }
    }
    outcome_.skipped.push_back(code);
    return false;
}

// Opens one transaction over the files named by writesFiles(), asking for them with a limit of one
// second. A step that writes no files gets true without a transaction, and end() returns early for
// it in the same way.
bool RecorderReader::begin() {
    std::vector<storage::KeyedFile*> files;
    for (int file : written_) {
        dict::access(file).UseFile();
        files.push_back(dict::access(file).File());
    }
    return files.empty() || storage::logout(std::chrono::seconds(1), files) == 0;
}

void RecorderReader::end(bool completed) {
    if (written_.empty()) return;
    // A failed commit is rolled back like an interrupted read, so the step's writes are kept
    // together or not at all.
    if (!completed || storage::commit() != 0) storage::rollback();
}

void RecorderReader::Work() {
    dict::FileAccessClass& file = dict::access(table_);
    outcome_ = {};
    outcome_.reader = true;
    outcome_.table = std::string(file.Declaration().physicalName);
    if (file.TryOpen() != 0) {
        outcome_.error = openFailure(table_);
        outcome_.unreachable = true;
        transferOutcomes().push_back(outcome_);
        return;
    }
    storage::OdbcTable& rows = *file.Table();
    setTotal(rows.records());
    // When begin() fails no row is read, and end() is not called because there is no transaction
    // to finish.
    if (!begin()) {
        outcome_.error = "the herd files are in use";
    } else {
        bool read = rows.set() == 0;
        while (read && rows.next() == 0) {
            // Unmarked rows are passed over before advance(), so they neither count as taken nor
            // move the bar.
            if (!marked_.empty() && !recorder::isRecording(column(marked_))) continue;
            advance();
            ++outcome_.taken;
            Take();
        }
        // next() also stops the loop on a failure, so the error code tells the two apart: anything
        // but NoError or NoRecord means the rows broke off early, and end() then undoes what
        // Take() wrote for the earlier ones.
        read = read && (rows.error() == storage::NoError || rows.error() == storage::NoRecord);
        if (!read) outcome_.error = rows.sourceMessage().empty() ? std::string(rows.errorText()) : rows.sourceMessage();
        end(read);
    }
    file.Close();
    transferOutcomes().push_back(outcome_);
}

}  // namespace vlk06
