// ConvertData: "Convert Ve3 data to Kovantra". Thirteen rows with their
// counts, one progress bar beside the row under way, "&Start", "Cancel" and,
// at the end, "OK".
//
// Guarantees:
// - The window works on a copy of the data set (legacy::Staging), made as it
//   opens; its logical thread's folder is the staging folder, where the work
//   files ZTW60 and VE3Spec live too (never carried into the set).
// - Before "&Start" begins, one question lists the files it will empty that
//   hold records, with their counts, and those it adds to; No is the default.
// - Each pass writes in one storage transaction; the main pass's tested
//   writes end it with "Transaction Error - " and the step under way, after
//   which the whole conversion is discarded and the window closes normally.
// - When every pass has ended the staged files replace the set's in one step
//   (the replaced ones kept in "Before-Rhcon-<stamp>"), then the summary is
//   shown and written to "Rhcon.log", and "OK" shows. "Cancel", closing the
//   window early or a kill leave the set as it was.
#include <chrono>
#include <memory>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/common/Staging.h"
#include "legacy/common/Summary.h"
#include "legacy/rhcon/Rhcon.h"
#include "legacy/rhcon/Ve3Conversion.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/PathLookup.h"
#include "platform/storage/Transaction.h"

namespace rhcon {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;
namespace file = dict::file;

// The data files, opened through their relation managers in this order.
const int kFiles[] = {file::ZTA10,  file::ZTB10, file::ZTB12, file::ZTB15, file::ZTB16, file::ZTC10,
                      file::ZTC10A, file::ZTC10S, file::ZTC10SP, file::ZTC11, file::ZTC15, file::ZTC16,
                      file::ZTC90,  file::ZTG10, file::ZTH10, file::ZTL10, file::ZTM10, file::ZTP10,
                      file::ZTP11,  file::ZTP50, file::ZTP51, file::ZTP53, file::ZTR10, file::ZTS10,
                      file::ZTU10,  file::ZTV10, file::ZTV11, file::ZTV13, file::ZTV20};

// The work files of the conversion, in the staging folder only.
const storage::FieldDeclaration kW60Fields[] = {
    {"W60:CALVINGDATE", {}, storage::FieldType::Date, 0, 4},
    {"W60:CALVINGNUMBER", {}, storage::FieldType::UShort, 4, 2},
    {"W60:INTERCALVINGPERIOD", {}, storage::FieldType::UShort, 6, 2}};
// The date is the only key part. renumberCalvings looks each date up under this key before adding
// it, so calves of one cow born on the same day share one record, and it then numbers the records
// as it walks them. Dates 100, 100 and 465 leave two records, numbered 1 and 2, with periods 0 and
// 365.
const storage::KeyComponent kW60Key[] = {{0, false}};
const storage::KeyDeclaration kW60Keys[] = {{"W60:KEYCALVINGDATE", "W60:KeyCalvingDate", {}, 0, kW60Key}};
const storage::FieldDeclaration kVe3SettingsFields[] = {
    {"VE3S:VE3DIR", {}, storage::FieldType::String, 0, 20},
    {"VE3S:KOVANTRADATADIR", {}, storage::FieldType::String, 20, 20}};

// The length must cover the fields handed in: 4 + 2 + 2 = 8 for ZtW60, the layout that
// renumberCalvings lays its DateRecord over, and 20 + 20 = 40 for VE3Spec. Fields and keys arrive
// as spans over constants at namespace scope, so the arrays outlive the window. The label serves
// as the physical name too, and putInPlace names the work files by it.
storage::FileDeclaration workFile(std::string_view label, std::string_view prefix, std::uint32_t length,
                                  std::span<const storage::FieldDeclaration> fields,
                                  std::span<const storage::KeyDeclaration> keys) {
    storage::FileDeclaration d;
    d.label = label;
    d.prefix = prefix;
    d.managerLabel = label;
    d.physicalName = label;
    d.flags = storage::file_flags::create;
    d.recordLength = length;
    d.fields = fields;
    d.keys = keys;
    return d;
}

struct RowDesign {
    const char* prompt;
    const char* equate;
};
// Entry row - 1 belongs to row number row, so the order must follow the Row values: reveal(Sires)
// shows the count control that was made from kRows[Sires - 1].
const RowDesign kRows[RowCount] = {
    {"Calving Seasons .:", "?CalvingSeasons"},  {"Breeds .:", "?Breeds"},
    {"Treatments .:", "?Treatments"},           {"Diseases .:", "?Diseases"},
    {"Sires .:", "?Sires"},                     {"Main files .:", "?MainFiles"},
    {"Weighings .:", "?Weighings"},             {"Matings .:", "?Matings"},
    {"Stock Tables .:", "?StockTables"},        {"Left Herd Reasons .:", "?LeftHerdReasons"},
    {"Happenings .:", "?Happenings"},           {"User Marks .:", "?UserMarks"},
    {"Animal Veterinary data .:", "?VeterinaryData"}};

// The whole conversion runs inside one accepted event. Init makes the staged copy, "&Start" leads
// through startConverting and its passes to putInPlace, and Kill drops the staging folder on the
// way out, whether the conversion succeeded or not.
class ConvertDataWindow : public classlib::WindowManager {
  public:
    ConvertDataWindow()
        : WindowManager("ConvertData", "Convert Ve3 data to Kovantra"),
          w60Declaration_(workFile("ZtW60", "W60", 8, kW60Fields, kW60Keys)),
          ve3SettingsDeclaration_(workFile("VE3Spec", "VE3S", 40, kVe3SettingsFields, {})),
          w60_(w60Declaration_),
          ve3Settings_(ve3SettingsDeclaration_) {
        // Rows count from 1 and slot 0 of the arrays stays empty, because a pass without a row of
        // its own is told by row number 0.
        for (int row = 1; row <= RowCount; ++row) {
            prompts_[row] = window.add(ControlType::Prompt, std::string(kRows[row - 1].equate) + "Prompt",
                                       kRows[row - 1].prompt);
            countControls_[row] = window.add(ControlType::String, kRows[row - 1].equate);
            window[countControls_[row]].picture = "@n6";
            // The control is bound to this element of shownCounts_, so reveal only has to store
            // the count there and display the window.
            window.setUse(countControls_[row], classlib::UseBinding::of(shownCounts_[row]));
            window.hide(countControls_[row]);
            // The bar is added once, straight after the first row's controls, and starts beside
            // row 1. That agrees with the starting value of barRow_, on which the progress
            // callback relies when it decides whether to move the bar.
            if (row == 1) {
                progress_ = window.add(ControlType::Progress, "?Progress");
                window.setRange(progress_, 0, 100);
                window.placeBeside(progress_, prompts_[1]);
                window.hide(progress_);
            }
        }
        start_ = window.add(ControlType::Button, "?Start", "&Start");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window.hide(ok_);
    }

    // The copy is made and the thread's folder switched before the base class initialises, so that
    // files opened from then on are the staged ones. When the copy fails, the reason is shown and
    // Fatal returned with the thread's folder untouched.
    Level Init() override {
        std::string problem;
        if (!staging_.begin(rt::resolvePath(legacy::programState().dataFolder), &problem)) {
            rt::message(problem, say("Convert Fz", "Skakel Fz om"), rt::Icon::Exclamation);
            return Level::Fatal;
        }
        rt::setThreadFolder(staging_.folder());
        return WindowManager::Init();
    }

    void OpenFiles() override {
        for (int f : kFiles) dict::relate(f).Open();
        // The first open answers FileNotFound when the staging folder has no such work file yet;
        // it is then created and opened again in the same mode, which denies others all access.
        for (storage::KeyedFile* work : {&w60_, &ve3Settings_})
            if (work->open(storage::open_mode::readWrite | storage::open_mode::denyAll) == storage::FileNotFound) {
                work->create();
                work->open(storage::open_mode::readWrite | storage::open_mode::denyAll);
            }
        filesOpen_ = true;
    }

    // putInPlace calls this ahead of the window's own closing. The flag turns a second call into
    // nothing, so that each relation manager is closed once for the one time it was opened.
    void CloseFiles() override {
        if (!filesOpen_) return;
        filesOpen_ = false;
        for (int f : kFiles) dict::relate(f).Close();
        w60_.close();
        ve3Settings_.close();
    }

    // The base class finishes first, while the thread still points at the staging folder; only
    // then is the folder switched back and the staging dropped. The base class's level is kept,
    // since it is what the caller must get.
    Level Kill() override {
        const Level level = WindowManager::Kill();
        rt::clearThreadFolder();
        staging_.discard();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == start_) return startConverting();
        if (field == ok_) {
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // The question before anything is emptied or added to.
    bool confirmed() {
        std::string emptied, added;
        // Files that are added to are named whether or not they hold records, but an emptied file
        // is listed only when it has some: one with 12 records adds "|  ", its label and ": 12".
        // With no such file there is nothing to lose, and the conversion starts without a
        // question.
        for (const TargetUse& target : conversionTargets()) {
            const long records = dict::access(target.file).Records();
            const std::string name(dict::access(target.file).Declaration().label);
            if (target.emptied && records > 0) emptied += "|  " + name + ": " + std::to_string(records);
            if (!target.emptied) added += (added.empty() ? "" : ", ") + name;
        }
        if (emptied.empty()) return true;
        return rt::message(say("The conversion empties these files, which hold records:",
                               "Die omskakeling maak hierdie lêers leeg, wat rekords bevat:") +
                               emptied + say("|and adds to ", "|en voeg by ") + added + "." +
                               say("||Convert the Ve3 data?", "||Skakel die Ve3-data om?"),
                           say("Convert Fz", "Skakel Fz om"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                           rt::ButtonNo) == rt::ButtonYes;
    }

    Level startConverting() {
        // Answering No changes nothing: the buttons are still there and "&Start" can be pressed
        // again.
        if (!confirmed()) return Level::Benign;
        window.hide(start_);
        window.hide(cancel_);
        window.disable(start_);
        window.disable(cancel_);
        window.unhide(progress_);

        auto sources = ve3Sources(fzFolder());
        legacy::Summary summary;
        // A missing table is only a warning and the run goes on. The table NOTE is passed over, so
        // its absence is not reported.
        for (int t = 0; t < Ve3TableCount; ++t)
            if (t != NOTE && !std::filesystem::exists(storage::lookUpPath(sources[t]->path() + ".dbf")))
                summary.warn(say("The table ", "Die tabel ") + sources[t]->label() +
                             say(" is not in ", " is nie in ") + fzFolder() +
                             say(": it gives no records", " nie: dit gee geen rekords nie"));
        Ve3Conversion conversion(sources, summary);
        long shown = 0;
        // The bar moves only when the row changes and its value is set at every call, but it is
        // drawn and other threads get their turn only at each 50th: 120 calls give two redraws, at
        // 50 and 100.
        conversion.progress = [&](int row, long percent) {
            if (row != barRow_) {
                barRow_ = row;
                window.placeBeside(progress_, prompts_[row]);
            }
            window.setProgress(progress_, percent);
            if (++shown % 50 == 0) {
                window.display(progress_);
                rt::yield();
            }
        };
        auto reveal = [&](int row) {
            shownCounts_[row] = conversion.counts[row];
            window.unhide(countControls_[row]);
            window.display();
        };
        // Runs one pass between logout and commit and tells whether it was kept. On false
        // conversion.error must hold the text to show: it is set here when logout or commit fails,
        // and by the pass itself when the pass returns false. Every dictionary file a pass writes
        // should be in the list, since only enlisted files are covered by the rollback.
        auto inTransaction = [&](std::vector<int> files, const std::function<bool()>& pass,
                                 storage::KeyedFile* work = nullptr) {
            std::vector<storage::KeyedFile*> enlisted;
            for (int f : files) {
                // UseFile comes before File so that a file not yet in use is made ready first; one
                // that still gives no file is left out of the transaction.
                dict::access(f).UseFile();
                if (dict::access(f).File()) enlisted.push_back(dict::access(f).File());
            }
            // ZTW60 is not a dictionary file and has no number to look up, so it comes as a
            // pointer.
            if (work) enlisted.push_back(work);
            if (const int rc = storage::logout(std::chrono::seconds(1), enlisted)) {
                conversion.error = "Transaction Error - " + std::string(storage::errorText(rc));
                return false;
            }
            if (!pass()) {
                storage::rollback();
                return false;
            }
            // The code in rc is kept from commit, so the rollback that follows cannot change the
            // error that is shown.
            if (const int rc = storage::commit()) {
                storage::rollback();
                conversion.error = "Transaction Error - " + std::string(storage::errorText(rc));
                return false;
            }
            return true;
        };
        struct CodeStep {
            CodePass pass;
            int file;
        };
        // Once false this stays false: each later step tests it before calling inTransaction, so
        // the loops run out without touching a file. Breeds and herd go before the main pass,
        // which writes a breed and a herd code into each animal without working them out itself.
        bool going = true;
        for (const CodeStep& s : {CodeStep{GroupsPass, file::ZTG10}, CodeStep{BreedsPass, file::ZTB10},
                                  CodeStep{HerdPass, file::ZTH10}, CodeStep{TreatmentsPass, file::ZTV11},
                                  CodeStep{DiseasesPass, file::ZTV10}}) {
            going = going && inTransaction({s.file}, [&] {
                        conversion.codeTablePass(s.pass);
                        return true;
                    });
            // Row 0 means the pass has no row on the window; reveal(0) would address a control
            // slot that no row fills.
            if (going && Ve3Conversion::rowOf(s.pass)) reveal(Ve3Conversion::rowOf(s.pass));
        }
        if (going) {
            // The bar is moved by hand so that it already stands at this row before the pass
            // reports any progress; the callback then finds barRow_ equal and leaves it there.
            barRow_ = MainFiles;
            window.placeBeside(progress_, prompts_[MainFiles]);
            going = inTransaction({file::ZTC10, file::ZTP10, file::ZTC15, file::ZTC16, file::ZTC90},
                                  [&] { return conversion.mainPass(w60_); }, &w60_);
            if (going) {
                // One pass fills both counts. Loop A counts new sires under Sires and new dams
                // under MainFiles, and loop B adds the remaining animals to MainFiles: 1 sire, 2
                // dams and 5 others show as 1 and 7.
                reveal(MainFiles);
                reveal(Sires);
            }
        }
        struct AnimalStep {
            void (Ve3Conversion::*run)();
            int file;
            int row;
        };
        for (const AnimalStep& s :
             {AnimalStep{&Ve3Conversion::weighings, file::ZTM10, Weighings},
              AnimalStep{&Ve3Conversion::matings, file::ZTA10, Matings}}) {
            // These passes return nothing, so the lambda answers true for them and only logout or
            // commit can end the conversion here. They follow the main pass, which numbers the
            // animals and keeps the mating table held for the matings.
            going = going && inTransaction({s.file}, [&] {
                        (conversion.*s.run)();
                        return true;
                    });
            if (going) reveal(s.row);
        }
        for (const CodeStep& s : {CodeStep{StockPass, file::ZTR10}, CodeStep{LeftHerdPass, file::ZTL10},
                                  CodeStep{UserMarksPass, file::ZTU10}, CodeStep{HappeningsPass, file::ZTV13}}) {
            going = going && inTransaction({s.file}, [&] {
                        conversion.codeTablePass(s.pass);
                        return true;
                    });
            if (going) reveal(Ve3Conversion::rowOf(s.pass));
        }
        going = going && inTransaction({file::ZTV20}, [&] {
                    conversion.treatments();
                    return true;
                });
        if (going) {
            window.hide(progress_);
            reveal(VeterinaryData);
            // The averages go back into the animal file in a transaction of their own, after the
            // last row is shown; a failure here still ends in the error branch below.
            going = inTransaction({file::ZTC10}, [&] {
                conversion.cowAverages();
                return true;
            });
        }
        // Earlier passes may already be committed, but only to the staged files, which Kill
        // discards.
        if (!going) {
            // Nothing of the conversion reaches the set.
            rt::beep(150, 16);
            rt::message(conversion.error);
            CloseWith(classlib::RequestCancelled);
            return Level::Benign;
        }
        putInPlace(summary);
        return Level::Benign;
    }

    // The order matters: the files are closed and the thread's folder is switched back before the
    // staged files are exchanged for the set's, so that this window holds none of them open. The
    // work files are named so that they stay out of the set. If the exchange fails the window
    // closes as cancelled; otherwise it stays open for "OK".
    void putInPlace(legacy::Summary& summary) {
        CloseFiles();
        rt::clearThreadFolder();
        if (!legacy::putConversionInPlace(staging_, summary, {"ZtW60", "VE3Spec"}, "Rhcon", say("Convert Fz", "Skakel Fz om"),
                                          say("The Ve3 data are converted.||", "Die Ve3-data is omgeskakel.||"))) {
            CloseWith(classlib::RequestCancelled);
            return;
        }
        window.unhide(ok_);
        window.select(ok_);
    }

    legacy::Staging staging_{"Rhcon"};
    // Members are built in this order and destroyed in reverse: the declarations must stand before
    // the keyed files made from them, and staging_ before both, so that it goes last.
    storage::FileDeclaration w60Declaration_, ve3SettingsDeclaration_;
    storage::KeyedFile w60_, ve3Settings_;
    bool filesOpen_ = false;
    int prompts_[RowCount + 1] = {}, countControls_[RowCount + 1] = {};
    long shownCounts_[RowCount + 1] = {};
    int progress_ = 0, start_ = 0, cancel_ = 0, ok_ = 0, barRow_ = 1;
};

}  // namespace

void ConvertData() {
    {
        ConvertDataWindow window;
        window.Run();
    }
    // The inner block destroys the window, its files and its staging first. Only then may the
    // frame, which set this flag before starting the thread, accept another "&Convert Fz".
    converting() = false;
}

}  // namespace rhcon
