// The shared run, summary, history step and window of the imports; see
// ImportRun.h for what they promise.
#include "inspections/ImportRun.h"

#include <chrono>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/LineReader.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

// Caps each of the summary's two lists but not the counters beside them: with 23 bad lines, the
// count reads 23, the first 20 are listed and "..." stands for the other three.
constexpr std::size_t kListed = 20;

bool afrikaans() { return shared::GLO().LANGUAGENO == 2; }

// A fixed text in the language; the Afrikaans written here in UTF-8.
std::string said(bool af, const char* english, const char* afrikaansUtf8) {
    // The English texts are plain ASCII and pass unchanged; the Afrikaans ones hold letters such
    // as "ë" and "ê", which must be converted from UTF-8 before they are joined to other runtime
    // text.
    return af ? rt::fromUtf8(afrikaansUtf8) : english;
}

}  // namespace

void ImportSummary::badLine(long number, const imports::Refusal& refusal) {
    ++bad;
    if (badLines.size() < kListed)
        badLines.push_back(said(afrikaans(), "line ", "reël ") + std::to_string(number) + ": " +
                           imports::refusalText(refusal, afrikaans() ? 2 : 1));
}

void ImportSummary::unknownAnimal(const std::string& who) {
    ++unknown;
    if (unknownAnimals.size() < kListed) unknownAnimals.push_back(who);
}

std::string ImportSummary::text(int language) const {
    const bool af = language == 2;
    std::string out = said(af, "Lines read: ", "Reëls gelees: ") + std::to_string(lines);
    out += said(af, "\nRecords added: ", "\nRekords bygevoeg: ") + std::to_string(added);
    out += said(af, "\nRecords replaced: ", "\nRekords vervang: ") + std::to_string(replaced);
    out += said(af, "\nLines that changed nothing: ", "\nReëls sonder verandering: ") + std::to_string(unchanged);
    out += said(af, "\nUnknown animals: ", "\nOnbekende diere: ") + std::to_string(unknown);
    out += said(af, "\nBad lines skipped: ", "\nFoutiewe reëls oorgeslaan: ") + std::to_string(bad);
    for (const std::string& line : badLines) out += "\n  " + line;
    // The dots appear only when the counter has outrun the list: 20 bad lines show none, 21 do.
    if (bad > static_cast<long>(badLines.size())) out += "\n  ...";
    for (const std::string& who : unknownAnimals) out += "\n  " + who + (af ? " bestaan nie" : " does not exist");
    if (unknown > static_cast<long>(unknownAnimals.size())) out += "\n  ...";
    return out;
}

// The key lookup needs the ID in its stored form, so pass the 10 digits with their leading zeros,
// as the line parsers deliver it.
bool fetchAnimalByNationalId(const std::string& id) {
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().MRIDNUMBER = id;
    return shared::fetchBy(dict::Access::ZTC10(), "C10:MRIDNUMBERKEY");
}

std::string importPath(const std::string& typed) {
    const std::string name = rt::clip(typed);
    // An empty name stays empty so that runImport can refuse it; joined, it would turn into the
    // data folder itself. A name such as "sub\a.txt" has no drive or leading slash and so still
    // goes under the data folder.
    if (name.empty() || rt::hasDriveLetter(name) || name[0] == '/' || name[0] == '\\') return name;
    return rt::joinPath(shared::GLO().DATADIR.clipped(), name);
}

// Opens the file, starts the transaction, feeds the lines to the work and commits, in that order.
// The counts in the summary are not taken back by a rollback, so they describe stored data only
// when the outcome is Done.
ImportOutcome runImport(const std::string& path, ImportWork& work, ImportSummary& summary,
                        const std::function<void(int)>& progress) {
    rt::LineReader reader(imports::kLongestLine);
    // The file is opened before the transaction starts, so a wrong name returns with nothing to
    // undo.
    if (path.empty() || !reader.open(path)) {
        const std::string name = path.empty() ? std::string("-") : path;
        rt::message(said(afrikaans(), "The import file cannot be opened: ",
                         "Die invoerlêer kan nie oopgemaak word nie: ") + name,
                    afrikaans() ? "Invoer" : "Import", rt::Icon::Exclamation);
        return ImportOutcome::NotOpened;
    }
    std::vector<storage::KeyedFile*> files;
    // Only the files named here are enlisted, so targets() must list every file that line()
    // writes; otherwise those writes would not be covered by the rollback.
    for (int file : work.targets()) {
        dict::access(file).UseFile();
        files.push_back(dict::access(file).File());
    }
    if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
        shared::transactionError(rc);
        return ImportOutcome::Failed;
    }
    std::string line;
    bool tooLong = false;
    // Starts below zero so that a first percentage of 0 is reported too.
    int shown = -1;
    while (reader.next(line, tooLong)) {
        ++summary.lines;
        if (tooLong) {
            // The work does not see an overlong line; it is counted as bad and the run goes on
            // with the next one.
            summary.badLine(reader.lineNumber(), {imports::BadReason::TooLong, 0});
        } else if (const int rc = work.line(line, reader.lineNumber(), summary)) {
            // Undone before the error is reported, so the transaction is not held open meanwhile.
            storage::rollback();
            shared::transactionError(rc);
            return ImportOutcome::Failed;
        }
        if (progress && reader.size() > 0) {
            // Multiplied before dividing because the division is whole: 50 of 200 bytes gives 25,
            // while 50 / 200 first would give 0.
            const int percent = static_cast<int>(reader.bytesRead() * 100 / reader.size());
            // Lines that fall in the same percentage cause one call, not one each.
            if (percent != shown) progress(shown = percent);
        }
    }
    if (const int rc = storage::commit()) {
        storage::rollback();
        shared::transactionError(rc);
        return ImportOutcome::Failed;
    }
    return ImportOutcome::Done;
}

bool keepAsHistory(const std::string& path) {
    const std::string history = imports::historyName(path);
    // A file already named "run.his" would get its own name back, so it is left alone and the
    // result is false; case is ignored, so "RUN.HIS" counts as the same name.
    if (history.empty() || rt::equalNoCase(history, path)) return false;
    return !rt::replaceFile(rt::resolvePath(path), rt::resolvePath(history));
}

void showImportSummary(const ImportSummary& summary) {
    rt::message(summary.text(afrikaans() ? 2 : 1), afrikaans() ? "Invoer voltooi" : "Import finished",
                rt::Icon::Information);
}

namespace {

using classlib::ControlType;
using classlib::Level;

// Holds the design and the work by reference, so both must outlive the window.
class ImportWindow : public classlib::WindowManager {
  public:
    ImportWindow(const ImportWindowDesign& design, ImportWork& work)
        : WindowManager(design.procedure, design.title), design_(design), work_(work) {
        StyleKind = design.styled ? 2 : 0;
        window.add(ControlType::Prompt, "?SELECTFILE:PROMPT", "&Select which File .:");
        lookup_ = window.add(ControlType::Button, "?LOOKUPFILE", "...");
        window[lookup_].tip = "Select a file";
        name_ = window.add(ControlType::Entry, "?LOC:FILENAME");
        window.setUse(name_, classlib::UseBinding::of(fileName_));
        window[name_].picture = "@s128";
        update_ = window.add(ControlType::Button, "?UPDATETRAN", "&Update");
        window[update_].tip = "Start importing and updating thetransactions";
        const int cancel = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window[cancel].tip = "Cancel the import";
        SetCancelControl(cancel);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // Posted as if the button had been pressed, so the opening dialog and a later press share
        // the branch in TakeAccepted.
        if (Opened) window.post(classlib::Event::Accepted, lookup_);  // the dialog opens with the window
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == lookup_) {
            // Takes the typed name into fileName_ first; after a cancelled dialog, display() would
            // otherwise put the older value back over it.
            window.update();
            classlib::FileDialogRequest request;
            request.title = "Select the Import file";
            request.filters = {{"All Files", design_.pattern}};
            request.startFolder = shared::GLO().DATADIR.clipped();
            if (const std::optional<std::string> chosen = classlib::fileDialog(window, request)) fileName_ = *chosen;
            window.display();
            return Level::Benign;
        }
        if (field == update_) {
            window.update();
            run();
            // Closes whatever the outcome was, so another attempt needs the window opened again.
            CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    void run() {
        const std::string path = importPath(fileName_);
        ImportSummary summary;
        window.setBusy(true);
        const ImportOutcome outcome = runImport(path, work_, summary);
        window.setBusy(false);
        // runImport has already reported the failure; leaving here keeps the file's name, so the
        // same file can be imported again.
        if (outcome != ImportOutcome::Done) return;
        keepAsHistory(path);
        showImportSummary(summary);
    }

    const ImportWindowDesign& design_;
    ImportWork& work_;
    int lookup_ = 0, name_ = 0, update_ = 0;
    std::string fileName_;
};

}  // namespace

void runImportWindow(const ImportWindowDesign& design, ImportWork& work) {
    ImportWindow window(design, work);
    window.Run();
}

}  // namespace vlk07
