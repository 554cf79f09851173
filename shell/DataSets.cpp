// Data sets: the selection list, the activation of the chosen set with its
// data-version check, the form of one set, and the sort setting.
//
// Guarantees beyond the list's own behaviour:
// - A set is activated only when its folder exists (created when missing)
//   and its data are not newer than the program; a folder that cannot be
//   made leaves the current set in force. When no set was in force, none is:
//   the frame then offers no herd commands and no folder is the data folder.
// - A set is stamped with the program's data version when its folder holds
//   no data yet (a set this program creates starts current), when it already
//   carried it, or when the upgrade program ran and succeeded and the
//   rebuild of the historical animal numbers after it completed.
// - The set this copy works in, or one another copy works in (its folder's
//   in-use mark tells), is never removed.
// - A new set's number is reserved when the form opens, by adding the set at
//   once; two copies inserting together retry with the next number, three
//   times, before asking whether to try again. Cancel gives the number back.
// - While the list is open only its own thread works in the program folder;
//   the process's current folder changes when a set is activated, never
//   before.
#include "shell/DataSets.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/SystemFiles.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shell/DataSetFile.h"
#include "shell/DataSetLock.h"
#include "shared/DataVersion.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/MenuCommands.h"
#include "shell/SharedServices.h"

namespace shell {
namespace {

using classlib::ControlType;
using classlib::Level;
using shared::compareDataVersions;

// Declared fields of JWS90.
constexpr int kNumberField = 0;
constexpr int kNameField = 1;
constexpr int kFolderField = 2;
constexpr int kPostCodeField = 6;

std::string say(std::string_view english, std::string_view afrikaans) {
    return std::string(GLO().LANGUAGENO == 2 ? afrikaans : english);
}

dict::JWS90Record& S90() { return DataSetFile::current().record(); }

std::string programFolder() { return GLO().PROGRAMDIR.clipped(); }

// The folder of a set as the process uses it: a relative folder lies in the
// program folder.
std::string absoluteFolder(const std::string& folder) {
    if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) return folder;
    return rt::joinPath(programFolder(), folder);
}

// Why a typed folder cannot hold a data set, or nothing. The folder is
// written to and made current, so it must be a plain folder name: no
// control characters and no ".." steps out of where it names.
std::optional<std::string> folderProblem(std::string_view folder) {
    const std::string clipped(rt::clipView(folder));
    if (clipped.empty()) return say("No data set directory was given", "Geen datastel-gids is gegee nie");
    for (char c : clipped)
        if (static_cast<unsigned char>(c) < 32)
            return say("The directory name holds a control character", "Die gidsnaam bevat 'n beheerkarakter");
    std::size_t start = 0;
    while (start <= clipped.size()) {
        std::size_t end = clipped.find_first_of("/\\", start);
        if (end == std::string::npos) end = clipped.size();
        if (clipped.substr(start, end - start) == "..")
            return say("The directory may not step out of a folder with \"..\"",
                       "Die gids mag nie met \"..\" uit 'n gids uitstap nie");
        start = end + 1;
    }
    return std::nullopt;
}

// Makes the set's folder the current folder, creating it with its parents
// when missing. False (and nothing changed) when that cannot be done.
bool MakeDataFolder() {
    const std::string typed = S90().DATASETDIRECTORY.clipped();
    if (const auto problem = folderProblem(typed)) {
        rt::message(*problem + "|" + typed, "Error Creating Directory", rt::Icon::Exclamation);
        return false;
    }
    const std::string folder = absoluteFolder(typed);
    if (!rt::setCurrentFolder(folder)) {
        if (!rt::createFolder(folder) || !rt::setCurrentFolder(folder)) {
            rt::message(typed, "Error Creating Directory", rt::Icon::Exclamation);
            return false;
        }
    }
    GLO().DATADIR = folder;
    return true;
}

bool writeAll(const std::string& file, std::string_view section,
              std::initializer_list<std::pair<const char*, std::string>> keys) {
    for (const auto& [key, value] : keys)
        if (!rt::putIni(section, key, value, file)) {
            rt::message(say("The settings could not be written to ", "Die instellings kon nie geskryf word na ") +
                            file,
                        say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
            return false;
        }
    return true;
}

// A folder that holds no data yet starts at the program's data version, so a
// set this program creates is never taken for one to upgrade.
void stampNewDataFolder(const std::string& folder) {
    const std::string dataIni = rt::joinPath(folder, "Tworx.Ini");
    if (!rt::getIni("SPECS", "Version", "", dataIni).empty()) return;
    if (!rt::listDirectory(rt::joinPath(folder, "*.tps")).empty()) return;
    writeAll(dataIni, "SPECS", {{"Version", FCVERSION()}});
}

// Runs the upgrade program over the set's folder (the current folder);
// true when it ran and reported success.
bool upgradeDataSet() {
    const std::string program = programFile("VlkConv");
    if (program.empty()) {
        rt::message(say("The data of this set must be upgraded, but the upgrade program VlkConv is not in the "
                        "program folder.|The set stays marked as not upgraded.",
                        "Die data van hierdie stel moet opgegradeer word, maar die opgraderingsprogram VlkConv is "
                        "nie in die programgids nie.|Die stel bly gemerk as nie opgegradeer nie."),
                    say("Upgrade", "Opgradering"), rt::Icon::Exclamation);
        return false;
    }
    int code = 0;
    {
        // No window takes input while the set's files are converted.
        const rt::InputHold busy;
        code = rt::run({program});
    }
    if (code == 0) return true;
    rt::message(say("The upgrade program VlkConv did not finish successfully (result ",
                    "Die opgraderingsprogram VlkConv het nie suksesvol klaargemaak nie (resultaat ") +
                    std::to_string(code) +
                    say(").|The set stays marked as not upgraded.", ").|Die stel bly gemerk as nie opgegradeer nie."),
                say("Upgrade", "Opgradering"), rt::Icon::Exclamation);
    return false;
}

// Brings the upgraded set's animals to the single-number model; true only
// when the rebuild ran to its end, so a set it could not finish (or a
// program without it) stays marked for another try.
bool rebuildHistoricalNumbers() {
    const Procedure* rebuild = findProcedure("BuildHistoricalNumber");
    if (!rebuild) return false;
    classlib::GlobalRequest() = 0;
    classlib::GlobalResponse() = 0;
    (*rebuild)();
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

// Activates the set in the record buffer, whose folder is current. False
// when its data are newer than this program can read.
bool ActivateDataSet() {
    const dict::JWS90Record& set = S90();
    stampNewDataFolder(GLO().DATADIR.clipped());
    const std::string dataIni = rt::joinPath(GLO().DATADIR.clipped(), "Tworx.Ini");
    const std::string stored = rt::getIni("SPECS", "Version", "1", dataIni).substr(0, 5);
    const std::optional<int> age = compareDataVersions(stored, FCVERSION());
    if (age && *age > 0) {
        rt::message(say("The data of this set were written by a newer release (" + stored +
                            ") than this program (" + FCVERSION() + ").|The set was not opened.",
                        "Die data van hierdie stel is deur 'n nuwer weergawe (" + stored +
                            ") as hierdie program (" + FCVERSION() + ") geskryf.|Die stel is nie oopgemaak nie."),
                    say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
        return false;
    }

    const std::string programIni = rt::joinPath(programFolder(), "Tworx.Ini");
    writeAll(programIni, "USER",
             {{"Name", set.DATASETNAME.str()},
              {"Datadrive", set.DATASETDIRECTORY.clipped()},
              {"LastUsed", std::to_string(set.DATASETNUMBER)}});
    writeAll(dataIni, "SPECS",
             {{"Path", programFolder()},
              {"User", set.DATASETNAME.clipped()},
              {"Add1", set.ADD1.str()},
              {"Add2", set.ADD2.str()},
              {"Add3", set.ADD3.str()},
              {"PCode", set.POSTCODE.str()},
              {"Telephone", set.TELEPHONE.str()},
              {"Faxnumber", set.FAX.str()},
              {"VATNo", set.VATREGISTRATION.str()}});
    DataSetCaption() = set.DATASETNAME.clipped() + " - " + set.DATASETDIRECTORY.clipped();
    ActiveDataSetNumber() = set.DATASETNUMBER;
    holdDataSetFolder(GLO().DATADIR.clipped());
    SETCONTROLFILES();

    bool current = age && *age == 0;
    if (!current && upgradeDataSet()) current = rebuildHistoricalNumbers();
    if (current) writeAll(dataIni, "SPECS", {{"Version", FCVERSION()}});
    SetSortingMethod();
    dataSetChanged();
    return true;
}

// The number of sets the list shows (removed ones left out).
long listedCount() {
    storage::KeyedFile& file = DataSetFile::current().file();
    const std::vector<unsigned char> kept(file.record(), file.record() + file.recordLength());
    long count = 0;
    file.set(-1);
    while (file.next() == storage::NoError)
        if (!dict::isDeletedDataSet(S90())) ++count;
    std::memcpy(file.record(), kept.data(), kept.size());
    return count;
}

std::string dataFolderName(long number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "DATA%03ld", number);
    return rt::joinPath(programFolder(), digits);
}

// Gives a view its record buffer back when asked.
class ViewRowKeeper {
public:
    explicit ViewRowKeeper(classlib::ViewSource& view) : view_(view), row_(view.current()) {}
    void restore() const { view_.load(row_); }

private:
    classlib::ViewSource& view_;
    classlib::ViewRow row_;
};

// The list; a double-click chooses a set as the Select button does.
class DataSetBrowse : public classlib::BrowseList {
public:
    DataSetBrowse(classlib::WindowManager& manager, int list, classlib::ViewSource& source,
                  std::function<void()> choose)
        : BrowseList(manager, list, source), list_(list), choose_(std::move(choose)) {}

    Level TakeEvent(classlib::WindowManager& manager) override {
        const classlib::Window& w = manager.window;
        if (SelectMode() && w.field() == list_ && w.event() == classlib::Event::AlertKey &&
            w.keyCode() == classlib::Key::MouseLeft2) {
            choose_();
            return Level::Notify;
        }
        return BrowseList::TakeEvent(manager);
    }

private:
    int list_;
    std::function<void()> choose_;
};

class DataSetsWindow : public classlib::WindowManager {
public:
    DataSetsWindow() : WindowManager("DataSets", "Data Sets"), view_(DataSetFile::current().file(), {kNumberField, kNameField, kFolderField, kPostCodeField}) {
        const int banner = window.add(ControlType::Button, "?Banner", "Kovantra - Data Sets");
        window[banner].skip = true;  // decoration: the cursor starts in the list
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, "28R(2)|M~Set #~@n6@160L(2)|M~Set Name~@s40@256L(2)|M~Directory where Data Stored~@s64@");
        window[list_].tip = "List of Data Sets";
        select_ = window.add(ControlType::Button, "?Select", "&Select");
        window[select_].tip = "Select the highlighted dataset";
        const int insert = window.add(ControlType::Button, "?Insert", "&Insert");
        window[insert].tip = "Insert a new data set";
        const int change = window.add(ControlType::Button, "?Change", "&Edit");
        window[change].tip = "Edit the highlighted data set";
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        window[delete_].tip = "Delete the highlighted dataset";
        listDelete_ = window.add(ControlType::Button, "?Delete:2", "&Delete");
        window[listDelete_].tip = "Delete the reference to the highlighted data set";
        // The list's own delete is never usable: not shown as a second, dead Delete beside the first.
        window.hide(listDelete_);
        wait_ = window.add(ControlType::Text, "?WaitText", "Doing File Integrity checks ...");
        window.hide(wait_);
        const int sheet = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "Set &Number", sheet);
        window.add(ControlType::Tab, "?Tab:2", "Set N&ame", sheet);
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].tip = "Close this window with no action";
        SetCloseControl(close);
        const int help = window.add(ControlType::Button, "?Help", "Help");
        window[help].tip = "Help on this topic";
        window.disable(help);  // there is no help file

        view_.setFilter([](const classlib::ViewRow& row) { return row.fields[3] != dict::deletedDataSetMark; });
        browse_ = std::make_unique<DataSetBrowse>(*this, list_, view_, [this] { choose(); });
        browse_->AddColumn({0, false});
        browse_->AddColumn({1, false});
        browse_->AddColumn({2, false});
        browse_->AddSortOrder({{0, false}});
        browse_->AddSortOrder({{1, false}});
        browse_->SetSheet(sheet);
        browse_->SetButtons(insert, change, listDelete_, 0);
        browse_->UpdateProcedure = 1;
        AddUpdateProcedure([] { EditDataSets(); });
        AddItem(*browse_);
        StyleKind = 1;
    }

    void OpenFiles() override {
        filesOpen_ = DataSetFile::current().open() == storage::NoError;
        if (!filesOpen_)
            rt::message(say("The data-set list cannot be opened: ", "Die datastel-lys kan nie oopgemaak word nie: ") +
                            std::string(DataSetFile::current().file().errorText()),
                        say("Data Sets", "Datastelle"), rt::Icon::Hand);
    }
    void CloseFiles() override {
        if (filesOpen_) DataSetFile::current().close();
        filesOpen_ = false;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.setDefaultButton(select_);
        return level;
    }

    Level TakeEvent() override {
        window.disable(listDelete_);
        return WindowManager::TakeEvent();
    }

    Level TakeWindowEvent() override {
        if (window.event() == classlib::Event::OpenWindow && filesOpen_) {
            const Level level = WindowManager::TakeWindowEvent();
            const int lastUsed = std::atoi(
                rt::getIni("USER", "LastUsed", "1", rt::joinPath(programFolder(), "Tworx.Ini")).c_str());
            // Found by its number, so removed sets before it do not shift the highlight.
            const auto& page = browse_->Page();
            for (std::size_t row = 0; row < page.size(); ++row) {
                if (page[row].fields[0] != std::to_string(lastUsed)) continue;
                window.setSelection(list_, static_cast<int>(row) + 1);
                browse_->Update(*this);
                return level;
            }
            const ViewRowKeeper keep(view_);
            if (lastUsed > 0 && lastUsed <= 0xFFFF) {
                view_.clearBuffer();
                if (DataSetFile::current().fetch(static_cast<std::uint16_t>(lastUsed)) && !dict::isDeletedDataSet(S90()))
                    browse_->ResetFromBuffer();
                else
                    keep.restore();
            }
            return level;
        }
        return WindowManager::TakeWindowEvent();
    }

    Level TakeAccepted() override {
        if (window.field() == select_) {
            choose();
            return Level::Notify;
        }
        if (window.field() == delete_) {
            removeHighlighted();
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

    Level Kill() override {
        if (!chosen_ && filesOpen_) chooseOnClosing();
        if (ActiveDataSetNumber() == 0) {
            // No set could be activated and none was in force: the frame says
            // so, and no folder (the program folder least of all) is taken
            // for the data folder.
            DataSetCaption().clear();
            GLO().DATADIR.clear();
            dataSetChanged();
        }
        return WindowManager::Kill();
    }

private:
    void choose() {
        if (browse_->Page().empty()) return;
        browse_->Update(*this);
        if (!activate()) return;
        chosen_ = true;
        CloseWith(classlib::RequestCompleted);
    }

    bool activate() {
        // A refused set leaves the set in force that was before it.
        const std::filesystem::path previousFolder = rt::currentFolder();
        const std::string previousDataFolder = GLO().DATADIR.str();
        if (!MakeDataFolder()) return false;
        window.unhide(wait_);
        window.display();
        const bool activated = ActivateDataSet();
        window.hide(wait_);
        if (!activated) {
            rt::setCurrentFolder(previousFolder);
            rt::setThreadFolder(rt::nativePath(programFolder()));
            GLO().DATADIR = previousDataFolder;
        }
        return activated;
    }

    void removeHighlighted() {
        if (browse_->Page().empty()) return;
        browse_->Update(*this);
        if (S90().DATASETNUMBER == ActiveDataSetNumber()) {
            rt::message(
                say("This is the data set you are working in; it cannot be deleted.|Select another data set "
                    "first.",
                    "Dit is die datastel waarin u werk; dit kan nie geskrap word nie.|Kies eers 'n ander "
                    "datastel."),
                say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
            return;
        }
        if (dataSetFolderInUse(absoluteFolder(S90().DATASETDIRECTORY.clipped()))) {
            rt::message(
                say("This data set is open in another copy of the program; it cannot be deleted now.",
                    "Hierdie datastel is oop in 'n ander kopie van die program; dit kan nie nou geskrap "
                    "word nie."),
                say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
            return;
        }
        const unsigned answer =
            rt::message(say("Are you SURE you wish to DELETE this record?", "Is u SEKER u wil die rekord SKRAP?"),
                        say("You selected the DELETE button!", "U het die SKRAP gekies!"), rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonNo);
        if (answer != rt::ButtonYes) return;
        dict::markDataSetDeleted(S90());
        if (view_.put() != storage::NoError)
            rt::message(say("The data set could not be removed: ", "Die datastel kon nie verwyder word nie: ") +
                            std::string(DataSetFile::current().file().errorText()),
                        say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
        browse_->Reset(*this, true);
    }

    void chooseOnClosing() {
        rt::message(say("You did not select a Data Set ...|Now automatically selecting the highlighted set",
                        "U het nie 'n datastel gekies nie ...|Kies nou outomaties die verligte een"),
                    say("Warning! No Data Set selected", "Waarskuwing! Geen Datastel"));
        if (listedCount() >= 1 && !browse_->Page().empty()) {
            browse_->Update(*this);
        } else if (!addFirstSet()) {
            return;
        }
        activate();
    }

    // A first set when none is listed: number 1 in an empty list, else the
    // next number free (removed sets keep theirs), with its folder in the
    // program folder.
    bool addFirstSet() {
        DataSetFile& list = DataSetFile::current();
        const std::uint16_t number = list.nextNumber();
        if (number == 0) {
            rt::message(say("No data set number is left for a first set.",
                            "Geen datastelnommer is oor vir 'n eerste stel nie."),
                        say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
            return false;
        }
        list.file().clearRecord();
        S90().DATASETNUMBER = number;
        S90().DATASETNAME = "Data Set " + std::to_string(number);
        S90().DATASETDIRECTORY = dataFolderName(number);
        if (list.file().add() == storage::NoError) return true;
        rt::message(say("The first data set could not be added: ", "Die eerste datastel kon nie bygevoeg word nie: ") +
                        std::string(list.file().errorText()),
                    say("Data Sets", "Datastelle"), rt::Icon::Exclamation);
        return false;
    }

    classlib::ViewFile view_;
    std::unique_ptr<DataSetBrowse> browse_;
    int list_ = 0, select_ = 0, delete_ = 0, listDelete_ = 0, wait_ = 0;
    bool chosen_ = false;
    bool filesOpen_ = false;
};

// The form's view of the whole record, built before the form that uses it.
struct WholeDataSetView {
    classlib::ViewFile view_{DataSetFile::current().file(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
};

// The form of one set.
class EditDataSetsWindow : private WholeDataSetView, public classlib::FormManager {
public:
    EditDataSetsWindow() : FormManager("EditDataSets", "Edit Data Sets", view_) {
        const int banner = window.add(ControlType::Button, "?Banner", "Kovantra - Data Sets");
        window[banner].skip = true;  // decoration: the cursor starts in the name
        view_.setOrder({{kNumberField, false}});
        dict::JWS90Record& set = S90();
        entry("Data Set &Name .:", "?S90:DATASETNAME", set.DATASETNAME, "@s25", "The data set name");
        entry("Data Set &Directory .:", "?S90:DATASETDIRECTORY", set.DATASETDIRECTORY, "@s64",
              "The data set directory");
        entry("Address &1 .:", "?S90:ADD1", set.ADD1, "@s25", "The address line 1");
        entry("Address &2 .:", "?S90:ADD2", set.ADD2, "@s25", "The Address line 2");
        entry("&Town / City .:", "?S90:ADD3", set.ADD3, "@s25", "The address line 3");
        entry("&Post Code .:", "?S90:POSTCODE", set.POSTCODE, "@s12", "The post code");
        entry("T&elephone .:", "?S90:TELEPHONE", set.TELEPHONE, "@s20", "The telephone #");
        entry("F&ax .:", "?S90:FAX", set.FAX, "@s20", "The fax number");
        entry("e &Mail .:", "?S90:EMAIL", set.EMAIL, "@s64", "The email address");
        entry("&VAT Registration # .:", "?S90:VATREGISTRATION", set.VATREGISTRATION, "@s20",
              "The VAT Registration number");
        entry("1st BMP File .:", "?S90:DOCIMAGELEFT", set.DOCIMAGELEFT, "@s64",
              "The image file name for left side image on documents");
        entry("2nd BMP File .:", "?S90:DOCIMAGERIGHT", set.DOCIMAGERIGHT, "@s64",
              "The image file name for documents right hand side");
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        window[ok].tip = "OK button";
        window[ok].message = "Save changes and Close the Window";
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        window[cancel].tip = "Cancel button";
        window[cancel].message = "Cancel changes and Close the Window";
        SetOkControl(ok);
        SetCancelControl(cancel);
        PrimeRecord = [this] { return reserveNumber(); };
        StyleKind = 2;
    }

    void OpenFiles() override { filesOpen_ = DataSetFile::current().open() == storage::NoError; }
    void CloseFiles() override {
        if (filesOpen_) DataSetFile::current().close();
        filesOpen_ = false;
    }

    Level PrimeUpdate() override {
        if (!filesOpen_) {
            Response = classlib::RequestCancelled;
            return Level::Fatal;
        }
        if ((Request == classlib::ChangeRecord || Request == classlib::ViewRecord) && !readChosenSet()) {
            rt::message(
                say("The data set is no longer in the list.", "Die datastel is nie meer in die lys nie."),
                say("Edit Data Sets", "Wysig Datastelle"), rt::Icon::Exclamation);
            Response = classlib::RequestCancelled;
            return Level::Fatal;
        }
        return FormManager::PrimeUpdate();
    }

    bool Save() override {
        const dict::JWS90Record& set = S90();
        if (set.DATASETNAME.blank()) {
            rt::message(
                say("Please enter a name for the data set.", "Tik asseblief 'n naam vir die datastel."),
                say("Edit Data Sets", "Wysig Datastelle"), rt::Icon::Exclamation);
            window.select(window.find("?S90:DATASETNAME"));
            return false;
        }
        if (dict::isDeletedDataSet(set)) {
            rt::message(say("The post code \"DELE\" marks removed data sets; please enter another post code.",
                            "Die poskode \"DELE\" merk verwyderde datastelle; tik asseblief 'n ander poskode."),
                        say("Edit Data Sets", "Wysig Datastelle"), rt::Icon::Exclamation);
            window.select(window.find("?S90:POSTCODE"));
            return false;
        }
        if (const auto problem = folderProblem(set.DATASETDIRECTORY.view())) {
            rt::message(*problem, say("Edit Data Sets", "Wysig Datastelle"), rt::Icon::Exclamation);
            window.select(window.find("?S90:DATASETDIRECTORY"));
            return false;
        }
        if (Request != classlib::InsertRecord) return FormManager::Save();
        // The new set was added when its number was reserved: saving writes it over.
        Request = classlib::ChangeRecord;
        const bool saved = FormManager::Save();
        Request = classlib::InsertRecord;
        if (!saved) return false;
        reserved_ = false;
        const std::string folder = absoluteFolder(set.DATASETDIRECTORY.clipped());
        if (rt::createFolder(folder)) stampNewDataFolder(folder);
        return true;
    }

    Level Kill() override {
        // A cancelled insert gives its reserved number back.
        if (reserved_ && filesOpen_ && view_.remove() != storage::NoError)
            rt::message(say("The reserved data set could not be removed again: ",
                            "Die gereserveerde datastel kon nie weer verwyder word nie: ") +
                            rt::errorText(),
                        say("Edit Data Sets", "Wysig Datastelle"), rt::Icon::Exclamation);
        reserved_ = false;
        return FormManager::Kill();
    }

private:
  // Adds the new set at once under the next number, so no other copy of
  // the program can take it. A copy that took the same number meanwhile
  // makes the add fail: read the next number and try again, three times,
  // then ask whether to go on trying.
  bool reserveNumber() {
      DataSetFile& list = DataSetFile::current();
      for (;;) {
          for (int attempt = 0; attempt < 3; ++attempt) {
              view_.clearBuffer();
              const std::uint16_t number = list.nextNumber();
              if (number == 0) {
                  rt::setError(storage::DuplicateKey, "No set number is left");
                  continue;
              }
              S90().DATASETNUMBER = number;
              // Names are unique: the reservation carries one no user types,
              // and the form shows the name empty for the user to fill in.
              S90().DATASETNAME =
                  "Data Set " + std::to_string(number) + " (" + std::to_string(::getpid()) + ")";
              if (view_.add() == storage::NoError) {
                  reserved_ = true;
                  S90().DATASETNAME.clear();
                  S90().DATASETDIRECTORY = dataFolderName(list.records());
                  return true;
              }
          }
          rt::ErrorClass& errors = classlib::errorObject();
          errors.setFile("JwS90");
          errors.setKey(view_.duplicateKeyName());
          if (errors.report(rt::Msg::AutoIncrementError) != rt::ErrorResponse::Yes) return false;
      }
  }

  // The set the list chose, read again so that its change is written over
  // the record as it stands now.
  bool readChosenSet() {
      const std::string number = std::to_string(S90().DATASETNUMBER);
      const std::vector<classlib::ViewRow> rows = view_.locate(number, 1);
      if (rows.empty() || rows.front().fields[kNumberField] != number) return false;
      view_.load(rows.front());
      return true;
  }

    template <std::size_t N>
    void entry(const char* prompt, const char* equate, rt::FixedString<N>& field, const char* picture, const char* tip) {
        window.add(ControlType::Prompt, std::string("?") + (equate + 1) + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, classlib::UseBinding::of(field));
        window[id].picture = picture;
        window[id].tip = tip;
        window[id].message = tip;
        AddHistoryField(id);
    }

    bool filesOpen_ = false;
    bool reserved_ = false;  // the new set is in the list under its reserved number
};

class SetSortingMethodWindow : public classlib::WindowManager {
public:
    SetSortingMethodWindow()
        : WindowManager("SetSortingMethod", "Setting User Specification Defaults"),
          settings_(dict::declarationFor(dict::file::ZTS01)) {
        window.add(ControlType::String, "?String1");
    }

    void OpenFiles() override {
        int result = settings_.open();
        if (result == storage::FileNotFound) {
            result = settings_.create();
            if (result == storage::NoError) result = settings_.open();
        }
        if (result != storage::NoError)
            rt::message(say("The program settings cannot be opened: ", "Die programinstellings kan nie oopgemaak word nie: ") +
                            std::string(settings_.errorText()),
                        say("Setting User Specification Defaults", "Stel Gebruikerspesifikasie-verstekwaardes"), rt::Icon::Exclamation);
    }
    void CloseFiles() override {
        if (settings_.isOpen()) settings_.close();
    }

    Level TakeWindowEvent() override {
        if (window.event() == classlib::Event::OpenWindow) {
            if (settings_.isOpen() && settings_.set(-1) == storage::NoError && settings_.next() == storage::NoError)
                GLO().SORTBYNUMBER = reinterpret_cast<const dict::ZTS01Record*>(settings_.record())->SORTANIMALSNUMBER;
            window.post(classlib::Event::CloseWindow);
        }
        return WindowManager::TakeWindowEvent();
    }

private:
    storage::KeyedFile settings_;
};

}  // namespace

void CheckActiveDataVersion() {
    const std::string folder = GLO().DATADIR.clipped();
    if (folder.empty()) return;
    const std::string dataIni = rt::joinPath(folder, "Tworx.Ini");
    const std::string stored = rt::getIni("SPECS", "Version", "1", dataIni).substr(0, 5);
    const std::optional<int> age = compareDataVersions(stored, FCVERSION());
    if (age && *age >= 0) return;
    if (upgradeDataSet() && rebuildHistoricalNumbers()) writeAll(dataIni, "SPECS", {{"Version", FCVERSION()}});
}

void DataSets() {
    classlib::GlobalRequest() = classlib::SelectRecord;
    // The list works in the program folder on its own thread; the process's
    // folder stays the chosen set's until another is activated.
    rt::setThreadFolder(rt::nativePath(GLO().PROGRAMDIR.clipped()));
    DataSetsWindow window;
    window.Run();
}

void EditDataSets() {
    EditDataSetsWindow form;
    form.Run();
}

void SetSortingMethod() {
    SetSortingMethodWindow window;
    window.Run();
}

}  // namespace shell
