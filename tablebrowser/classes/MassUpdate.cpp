// MassUpdate: the windows "MASSUPDATEWINDOW" ("Mass Update") and
// "APPLYUPDATEWINDOW" ("Mass update"). The run goes through the view a batch
// of records at a time, each batch an event of its own, so the window shows
// how far it is; the transaction spans the whole run.
#include "tablebrowser/classes/MassUpdate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_set>

#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewSource.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/OdbcTable.h"
#include "platform/storage/Transaction.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"
#include "tablebrowser/classes/TagWindow.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Doubles as the window's name and as the context passed to translateText, so changing it changes
// which translations are looked up.
constexpr const char* kProcedure = "MASSUPDATEWINDOW";
// The run window posts this event to itself; ApplyUpdateWindow::TakeEvent picks it out before the
// base class sees it.
constexpr int kBatchEvent = classlib::kFirstPrivateEvent + 1;

// One column to change.
struct UpdateEntry {
    std::string FIELDNAME;     // 64
    std::string FIELDVALUE;    // 1024: the value, or the expression
    std::string FIELDDISPLAY;  // 256
    std::size_t FIELDNO = 0;   // the column's index
};

// Limits a text to `size` bytes, so a heading of 70 bytes is kept as its first 64. Shorter text
// comes back whole.
std::string cut(std::string_view text, std::size_t size) {
    return std::string(text.substr(0, std::min(text.size(), size)));
}

// The value a column takes in the record in the buffer: the constant, or the
// expression's result. False (with `error`) when an expression fails or gives
// a text for a number field.
bool valueFor(const UpdateEntry& entry, const MassUpdateColumn& column, std::uint8_t mode, std::string& value,
              std::string& error) {
    // Trailing blanks are dropped first, so a value of blanks only counts as empty in the test
    // below.
    const std::string text = rt::clip(entry.FIELDVALUE);
    if (mode == MassUpdateBasic) {
        value = text.empty() ? std::string(" ") : text;  // a blank value is one blank
        return true;
    }
    // The expression reads its fields from whatever record is bound, so the caller must have
    // called bindRecord and loaded the row before this point.
    const expr::Result result = expr::Expression(text).evaluate();
    if (!result.ok()) {
        error = saidError(result.error.text);
        return false;
    }
    // Only number columns are strict: a result of "abc" is refused for them, while a text column
    // takes a numeric result as its text.
    if (!column.text && !result.isNumeric()) {
        error = said("Result is not a numeric value");
        return false;
    }
    value = result.text();
    return true;
}

// The run: a confirmation, then every record of the view from its start.
class ApplyUpdateWindow : public classlib::WindowManager {
  public:
    // Keeps references to the table and the entries, so both must outlive the window;
    // MassUpdateWindow::update() runs it while its own entries_ stay alive. Control then goes from
    // OpenWindow to begin(), through repeated batch() calls, and ends in finish() when the window
    // is killed.
    ApplyUpdateWindow(MassUpdateTable& table, const std::vector<UpdateEntry>& entries, std::uint8_t mode)
        : WindowManager("APPLYUPDATEWINDOW", "Mass update"), table_(table), entries_(entries), mode_(mode) {
        KeepPosition = false;
        count_ = window.add(ControlType::String, "?UPDATECOUNTSTRING");
        progress_ = window.add(ControlType::Progress, "?UPDATEPROGRESS");
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level == Level::Benign) font_.INIT(window, "massupdate", table_.font.name, table_.font.size);
        return level;
    }

    Level TakeWindowEvent() override {
        const Level level = WindowManager::TakeWindowEvent();
        // Runs after the base class has handled the opening, so the transaction starts only once
        // the window has been through its own open step.
        if (window.event() == classlib::Event::OpenWindow) begin();
        return level;
    }

    Level TakeEvent() override {
        if (window.event() == kBatchEvent) {
            batch();
            return Level::Benign;
        }
        return WindowManager::TakeEvent();
    }

    Level Kill() override {
        // Commit or rollback hangs on Kill, so a run that reached its end and one closed halfway
        // both pass through finish().
        finish();
        return WindowManager::Kill();
    }

  private:
    void begin() {
        started_ = std::chrono::steady_clock::now();
        std::vector<storage::KeyedFile*> files;
        if (table_.file) files.push_back(table_.file);
        // A data source's table takes the transaction on its own connection; otherwise it is taken
        // on the keyed file, waiting up to three seconds. With neither a table nor a file, the
        // list passed is empty.
        const int rc =
            table_.table ? table_.table->logout() : storage::logout(std::chrono::seconds(3), files);
        // NotSupported is let through: the run then goes ahead without a transaction, and
        // inTransaction_ stays false so that finish() neither commits nor rolls back.
        if (rc != storage::NoError && rc != storage::NotSupported) {
            rt::message(saidError(storage::errorText(rc)), said("Logout Error"), rt::Icon::Exclamation);
            // Tells finish() to stay silent, since no record was touched and the user has already
            // seen the logout error.
            notBegun_ = true;
            CloseWith(classlib::RequestCancelled);
            return;
        }
        inTransaction_ = rc == storage::NoError;
        window.post(kBatchEvent);
    }

    // Up to one batch of records; the next batch is posted behind whatever
    // the user does meanwhile (closing the window stops the run).
    void batch() {
        // A batch event that arrives after the last record or after a failed write must not start
        // reading again.
        if (ended_) return;
        expr::BindScope scope;
        // Binds field names to the table's buffer, not to one record's values, so a single binding
        // serves every row that load() brings in during this batch.
        expr::bindRecord(*table_.declaration, table_.buffer);
        const auto& fields = table_.declaration->fields;
        int done = 0;
        while (done < std::max(1, table_.recordsPerUpdate)) {
            if (pending_.empty()) {
                // Rows are read 200 at a time, from the start of the view at first and then on
                // from the last row read. What a batch leaves over waits in pending_: with 50
                // records per update and none skipped, one read feeds four batches.
                pending_ = table_.view->read(reading_ ? &from_ : nullptr, 200, true);
                if (pending_.empty()) {
                    ended_ = true;
                    break;
                }
                reading_ = true;
                // Copied, because pending_ is emptied before the next read needs this row as its
                // starting point.
                from_ = pending_.back();
                next_ = 0;
            }
            while (next_ < pending_.size() && done < table_.recordsPerUpdate) {
                const classlib::ViewRow& row = pending_[next_++];
                // Moved on in the order by its own change (a row found by its
                // values, a data source's table's, is a new row once changed).
                if (changed_.contains(row.position) || written_.contains(row.position)) continue;
                table_.view->load(row);
                bool usable = true;
                // All values are worked out before any field is set, so every expression sees the
                // record as it was. With A = 1 and B = 2, the changes A to B and B to A give A = 2
                // and B = 1; setting fields one by one would give 2 and 2.
                std::vector<std::string> values;
                for (const UpdateEntry& entry : entries_) {
                    std::string value, error;
                    if (!valueFor(entry, table_.columns[entry.FIELDNO], mode_, value, error)) {
                        // Only the first error is kept for the closing message; later ones just
                        // add to the count.
                        if (skipped_++ == 0) firstError_ = rt::clip(entry.FIELDVALUE) + ": " + error;
                        usable = false;
                        break;
                    }
                    values.push_back(std::move(value));
                }
                // Nothing has been written to the buffer's fields yet, so one bad value leaves the
                // whole record as it was, including columns whose values were fine. Such a record
                // does not count towards the batch.
                if (!usable) continue;
                for (std::size_t i = 0; i < entries_.size(); ++i)
                    classlib::ViewFile::setFieldText(
                        fields[static_cast<std::size_t>(table_.columns[entries_[i].FIELDNO].declaredField)],
                        table_.buffer, values[i]);
                // One failed write ends the run. As failed_ is set, finish() treats it as not
                // completed and rolls back the records already written, if there is a transaction.
                if (const int rc = table_.view->put(); rc != 0) {
                    if (!classlib::writeFailureShown(*table_.view, rc, false))
                        rt::message(writeErrorText(), said("Error PUT View"), rt::Icon::Exclamation);
                    failed_ = true;
                    ended_ = true;
                    break;
                }
                // The position before the change goes into changed_, the one after it into
                // written_. They are the same where a record keeps its place and differ where a
                // changed row gets a new position.
                changed_.insert(row.position);
                written_.insert(table_.view->current().position);
                ++done;
            }
            // The break above leaves only the inner loop; this one leaves the outer loop, so no
            // further rows are read after a failure.
            if (failed_) break;
            if (next_ >= pending_.size()) pending_.clear();
        }
        const long updated = static_cast<long>(changed_.size());
        window.setText(count_, std::to_string(updated));
        // Follows the records written, so 50 of 200 shows 25. The cap covers a view with more
        // records than numberOfRecords says, and a count of zero avoids a division by zero.
        // Skipped records do not move the bar, which is why the end sets it to 100.
        window.setProgress(progress_, table_.numberOfRecords > 0
                                          ? std::min<long>(100, updated * 100 / table_.numberOfRecords)
                                          : 0);
        if (ended_) {
            window.setProgress(progress_, 100);
            CloseWith(classlib::RequestCompleted);
        } else {
            window.post(kBatchEvent);
        }
    }

    // Commits a completed run, undoes anything else, and says what was done.
    // A table without transactions (a memory table) keeps what was written.
    void finish() {
        // Kill may come more than once, but the transaction is settled and reported a single time.
        if (reported_ || notBegun_) return;
        reported_ = true;
        // ended_ alone is not enough, because a failed write sets it too. When the user closes the
        // window early, ended_ is still false, and that also counts as not completed.
        const bool completed = ended_ && !failed_;
        int committed = storage::NoError;
        if (completed && inTransaction_)
            committed = table_.table ? table_.table->commit() : storage::commit();
        // Reached by an early close, a failed write or a refused commit. The message says 0
        // whatever changed_ holds, since those writes have just been undone.
        if (inTransaction_ && (!completed || committed != storage::NoError)) {
            if (table_.table)
                table_.table->rollback();
            else
                storage::rollback();
            if (committed != storage::NoError)
                rt::message(saidError(storage::errorText(committed)), said("Error PUT View"),
                            rt::Icon::Exclamation);
            rt::message(said("Number of records updated: 0||No record was changed."), said("Mass update"),
                        rt::Icon::Exclamation);
            return;
        }
        // Also reached by a run that was cut short without a transaction; the count then tells how
        // many records were really written.
        std::string text =
            said("Number of records updated: %1||Time taken: %2",
                 {std::to_string(changed_.size()), elapsedText(std::chrono::steady_clock::now() - started_)});
        if (skipped_)
            text += said("||Records left unchanged: %1|%2", {std::to_string(skipped_), firstError_});
        rt::message(text, said("Mass update"));
    }

    MassUpdateTable& table_;
    const std::vector<UpdateEntry>& entries_;
    std::uint8_t mode_;
    std::chrono::steady_clock::time_point started_;
    // The rows read but not yet handled, with next_ as the index of the first of them. Both
    // outlive a batch, so the next event carries on in the middle of a read.
    std::vector<classlib::ViewRow> pending_;
    std::size_t next_ = 0;
    classlib::ViewRow from_;
    bool reading_ = false;
    // Positions before and after each change. The size of changed_ is also the number of records
    // reported as updated.
    std::unordered_set<std::uint64_t> changed_, written_;
    long skipped_ = 0;
    std::string firstError_;
    bool inTransaction_ = false, ended_ = false, failed_ = false, reported_ = false, notBegun_ = false;
    int count_ = 0, progress_ = 0;
    PROFONTCLASS font_;
};

// Leads the user through three steps: choose columns, give them values, run the update. Its
// buttons are enabled in that order. entries_ carries the choice from step to step, and the
// table's record form serves for typing the values, with only the chosen fields showing.
class MassUpdateWindow : public classlib::WindowManager {
  public:
    MassUpdateWindow(MassUpdateTable& table, std::uint8_t mode)
        : WindowManager(kProcedure, "Mass Update"), table_(table), mode_(mode) {
        KeepPosition = false;
        select_ = window.add(ControlType::Button, "?SELECTCOLUMNSBUTTON", "Select columns to update");
        setValues_ = window.add(ControlType::Button, "?SETVALUESBUTTON", "Set values");
        update_ = window.add(ControlType::Button, "?UPDATEBUTTON", "Update");
        close_ = window.add(ControlType::Button, "?MASSCLOSEBUTTON", "Close");
        list_ = window.add(ControlType::List, "?EDITFIELDQ");
        window.setFormat(list_, "120L(2)|M~Column~@s64@256L(2)|M~Change to~@s255@");
        window.setCancelButton(close_);
        SetCancelControl(close_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.setTitle(classlib::translateText(
            kProcedure, mode_ == MassUpdateBasic
                            ? "Mass update Basic - Constant values checked against pictures"
                            : "Mass update Extended - Values are expressions, nothing is checked"));
        window[list_].lineHeight = 10;
        // Both stay off until there is something to work on: setValues_ needs at least one chosen
        // column, update_ needs values that were accepted.
        window.disable(setValues_);
        window.disable(update_);
        table_.view->clearBuffer();  // the value form starts empty
        font_.INIT(window, "massupdate", table_.font.name, table_.font.size);
        // Opens the column choice by itself, as if the button had been pressed. It is posted
        // rather than called, so Init finishes first.
        window.post(classlib::Event::Accepted, select_);
        return level;
    }

    Level Kill() override {
        // selectColumns() hides the form's unchosen fields, and the form belongs to the caller, so
        // they are shown again before this window goes.
        table_.form->HIDEALL(false);
        return WindowManager::Kill();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == select_) {
            selectColumns();
            return Level::Benign;
        }
        if (field == setValues_) {
            // With no entries the form would have no field to offer, so the press is ignored.
            if (!entries_.empty()) mode_ == MassUpdateBasic ? setBasicValues() : setExtendedValues();
            return Level::Benign;
        }
        if (field == update_) {
            update();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    void show() {
        std::vector<classlib::ListRow> rows;
        for (const UpdateEntry& entry : entries_) rows.push_back({{entry.FIELDNAME, entry.FIELDDISPLAY}});
        window.setRows(list_, std::move(rows));
    }

    // The tag window over the columns; entries of columns still tagged keep
    // their values, new ones come at the end.
    void selectColumns() {
        std::vector<TagRow> rows;
        // One row per column in the same order, so a row's index is the column's index and equals
        // FIELDNO in the entries. The steps below rely on this.
        for (const MassUpdateColumn& column : table_.columns)
            rows.push_back({column.name, {}, *column.tagged != 0, true});
        // Leaving here keeps tags, entries and form as they were, because nothing is stored before
        // this point.
        if (!TagWindow(rows, false, tagPlace_,
                       classlib::translateText(kProcedure, "Select columns to update"), table_.font))
            return;
        for (std::size_t i = 0; i < rows.size(); ++i) *table_.columns[i].tagged = rows[i].TICKED ? 1 : 0;
        const std::size_t before = entries_.size();
        // If A and C were chosen and now C and D are, A's entry goes here, C keeps its value, and
        // the loop below adds D at the end with an empty value.
        std::erase_if(entries_, [&](const UpdateEntry& entry) { return !rows[entry.FIELDNO].TICKED; });
        bool changed = entries_.size() != before;
        // Everything is hidden first and only the ticked fields are brought back, so columns
        // dropped from the choice vanish from the form as well.
        table_.form->HIDEALL(true);
        int count = 0;
        for (std::size_t i = 0; i < table_.columns.size(); ++i) {
            if (!rows[i].TICKED) continue;
            ++count;
            if (std::none_of(entries_.begin(), entries_.end(),
                             [&](const UpdateEntry& e) { return e.FIELDNO == i; })) {
                entries_.push_back({cut(table_.columns[i].name, 64), {}, {}, i});
                changed = true;
            }
            table_.form->HIDEFIELD(table_.columns[i].label, false);
        }
        show();
        window.setText(select_, count ? classlib::translateText(
                                            kProcedure, "Select columns to update - Number selected:") +
                                            " " + std::to_string(count)
                                      : classlib::translateText(kProcedure, "Select columns to update"));
        window.disable(setValues_, count == 0);
        if (count == 0) {
            window.disable(update_);
            return;
        }
        // Chosen columns lead straight to their values.
        if (changed || !valuesSet_) {
            // A newly added column has no value yet, so the update is locked until the value step
            // has been accepted.
            window.disable(update_);
            window.post(classlib::Event::Accepted, setValues_);
        }
    }

    void setBasicValues() {
        PRORECORDEDITCLASS& form = *table_.form;
        // The form is used here only to collect constants in the record buffer, so its save
        // question and cascading are turned off for the time being and set back at the end.
        form.CONFIRMSAVE = 0;
        form.CASCADEUPDATES = 0;
        if (form.EDIT(form.EDITFILEBUFFER, classlib::translateText(kProcedure, "Columns to change"), false) !=
            EditCancelled) {
            const auto& fields = table_.declaration->fields;
            for (UpdateEntry& entry : entries_) {
                const MassUpdateColumn& column = table_.columns[entry.FIELDNO];
                // The raw value is read from the buffer through the field's declaration and is
                // what the run writes. The text shown in the list is made separately from the
                // column's picture, or is the raw value when there is none.
                entry.FIELDVALUE =
                    cut(classlib::ViewFile::fieldText(fields[static_cast<std::size_t>(column.declaredField)],
                                                      table_.buffer),
                        1024);
                entry.FIELDDISPLAY = cut(
                    rt::clip(column.picture.empty() ? entry.FIELDVALUE
                                                    : rt::trim(rt::format(entry.FIELDVALUE, column.picture))),
                    256);
            }
            valuesSet_ = true;
            window.enable(update_);
            window.select(update_);
        }
        show();
        form.CONFIRMSAVE = table_.confirmSave;
        form.CASCADEUPDATES = table_.cascadeUpdates;
    }

    // Each column's expression, asked again until every one evaluates on the
    // record in the buffer.
    void setExtendedValues() {
        // Each offset is the sum of the sizes before it: 64 + 1024 = 1088, + 20 = 1108, + 4 =
        // 1112, the record length given to the queue below. A change to one size has to be carried
        // through to the later offsets and that length.
        static constexpr storage::FieldDeclaration kUpdateFields[] = {
            {.label = "FIELDNAME", .type = storage::FieldType::String, .offset = 0, .size = 64},
            {.label = "FIELDVALUE", .type = storage::FieldType::String, .offset = 64, .size = 1024},
            {.label = "FIELDPICTURE", .type = storage::FieldType::String, .offset = 1088, .size = 20},
            {.label = "FIELDLEN", .type = storage::FieldType::Long, .offset = 1108, .size = 4},
        };
        static constexpr storage::FieldDeclaration kErrorFields[] = {
            {.label = "EVALVALUE", .type = storage::FieldType::String, .offset = 0, .size = 1024},
            {.label = "EVALRESULT", .type = storage::FieldType::String, .offset = 1024, .size = 1024},
            {.label = "ERRORMSG", .type = storage::FieldType::String, .offset = 2048, .size = 1024},
        };
        PRORECORDEDITCLASS& form = *table_.form;
        form.CONFIRMSAVE = 0;
        form.CASCADEUPDATES = 0;
        // Lets the trial evaluation below resolve field names, as batch() does for the real run.
        expr::BindScope scope;
        expr::bindRecord(*table_.declaration, table_.buffer);
        for (;;) {
            // Built anew from entries_ in each round, so after an error the user finds the
            // expressions as last typed.
            RecordQueue queue(kUpdateFields, 1112);
            for (const UpdateEntry& entry : entries_) {
                queue.clearRecord();
                queue.setText(0, entry.FIELDNAME);
                queue.setText(1, entry.FIELDVALUE);
                // Equals the declared size of FIELDVALUE, so the two have to change together.
                queue.setText(3, "1024");
                queue.add();
            }
            if (form.EDIT(form.EDITFILEBUFFER, classlib::translateText(kProcedure, "Columns to change"),
                          false, &queue) == EditCancelled)
                break;
            RecordQueue errors(kErrorFields, 3072);
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                UpdateEntry& entry = entries_[i];
                // Queue records count from 1 and entries from 0. They match because the queue was
                // filled in the order of entries_.
                queue.get(i + 1);
                entry.FIELDVALUE = queue.text(1);
                // An expression typed over several lines is joined into one, each line break
                // becoming a blank.
                std::replace_if(
                    entry.FIELDVALUE.begin(), entry.FIELDVALUE.end(),
                    [](char c) { return c == '\n' || c == '\r'; }, ' ');
                entry.FIELDDISPLAY = cut(entry.FIELDVALUE, 256);
                // Makes the same checks as valueFor(), but on one record only. An expression that
                // passes here can still fail on another record, which the run then skips and
                // counts.
                const expr::Result result = expr::Expression(rt::clip(entry.FIELDVALUE)).evaluate();
                std::string problem;
                if (!result.ok())
                    problem = saidError(result.error.text);
                else if (!table_.columns[entry.FIELDNO].text && !result.isNumeric())
                    problem = said("Result is not a numeric value");
                if (problem.empty()) continue;
                errors.clearRecord();
                errors.setText(0, rt::clip(entry.FIELDVALUE));
                errors.setText(1, result.text());
                errors.setText(2, problem);
                errors.add();
            }
            show();
            // Only a round without any error unlocks the update; otherwise the faulty expressions
            // are listed and the form opens again.
            if (errors.records() == 0) {
                valuesSet_ = true;
                window.enable(update_);
                window.select(update_);
                break;
            }
            PROQCLASS().VIEW(errors, "Incorrect expressions");
        }
        show();
        form.CONFIRMSAVE = 1;
        form.CASCADEUPDATES = table_.cascadeUpdates;
    }

    void update() {
        // Tested only when Update is pressed, so columns and values can still be chosen and tried
        // in a table that refuses changes.
        if (!table_.allowChange) {
            rt::message(said("Changes are not allowed in this table"), said("Mass update"),
                        rt::Icon::Exclamation);
            return;
        }
        const std::string question = said(
            table_.filtered ? "Changes will be final, backup table before update||Apply changes to records "
                              "according to the current filter ?|"
                            : "Changes will be final, backup table before update||Apply changes to all "
                              "records in the table ?|");
        // Any answer but Yes leaves the table untouched and this window open, with the chosen
        // columns and values in place.
        if (rt::message(question, said("Confirm"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                        rt::ButtonNo) != rt::ButtonYes)
            return;
        ApplyUpdateWindow apply(table_, entries_, mode_);
        apply.Run();
    }

    MassUpdateTable& table_;
    std::uint8_t mode_;
    // The chosen columns with their values. FIELDNO ties each to table_.columns, so the order here
    // may differ from the columns' order.
    std::vector<UpdateEntry> entries_;
    bool valuesSet_ = false;
    TagPlace tagPlace_;
    PROFONTCLASS font_;
    int select_ = 0, setValues_ = 0, update_ = 0, close_ = 0, list_ = 0;
};

}  // namespace

void MassUpdate(MassUpdateTable& table, std::uint8_t mode) {
    // These three are used without further tests by the windows. The keyed file and the data
    // source's table may be null, which begin() and finish() allow for.
    if (!table.view || !table.declaration || !table.form) return;
    // Any mode other than MassUpdateExtended is taken as basic, so the rest of the code has just
    // two cases to tell apart.
    MassUpdateWindow window(table, mode == MassUpdateExtended ? MassUpdateExtended : MassUpdateBasic);
    window.Run();
}

}  // namespace tablebrowser
