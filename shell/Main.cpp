// The frame `Main` and the dispatch of its menu and toolbar commands.
#include "shell/Main.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowClosing.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/DateLocale.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shared/AnyFont.h"
#include "shared/FontChoice.h"
#include "shared/ThisMakeover.h"
#include "shell/CheckDataSetList.h"
#include "shell/DataSets.h"
#include "shell/Globals.h"
#include "shell/MenuCommands.h"
#include "shell/SharedServices.h"
#include "shell/Startup.h"

namespace shell {
namespace {

using classlib::ControlType;
using classlib::Level;

// Builds one frame window from the menu table and turns its events into procedure starts, separate
// programs, language switches and status text. Main() constructs MainFrame, which creates the
// menu, toolbar and status controls, and then runs it; Init logs in and checks access before the
// window opens. After an event is handled, TakeEvent brings the title, locale and command states
// back in step with GLO().LANGUAGENO and the active data set. Control numbers come from controlOf,
// which ties a table entry to its control in both directions. The session opened in Init is given
// back in Kill.
constexpr std::size_t kMaxLanguages = 10;
constexpr int kCtrlF8 = classlib::Key::ctrl(classlib::Key::F(8));
// Posted when the chosen data set changed: the frame's next event shows it.
constexpr int kDataSetChanged = classlib::kFirstPrivateEvent + 1;
// Nine characters a day, Sunday first, so that day n starts at n * 9. "Wednesday" here and
// "Donderdag" below fill their slot with no blank after them; a name of another width would shift
// every day behind it.
constexpr std::string_view kEnglishDays = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
constexpr std::string_view kAfrikaansDays = "Sondag   Maandag  Dinsdag  Woensdag DonderdagVrydag   Saterdag ";
// Shown in the title while no data set is chosen.
constexpr std::string_view kNoDataSetCaption = "No data set chosen";
constexpr std::string_view kNoDataSetCaptionAfrikaans = "Geen datastel gekies nie";

// Names a control after its target procedure or, without one, after its kind, popup number or
// caption. Repeats are numbered through used, so one list must serve the whole build: the menu
// item for Animals becomes "?Animals" and the later toolbar button "?Animals:2".
std::string equateFor(const MenuEntry& entry, std::size_t index, std::vector<std::string>& used) {
    std::string name;
    if (!entry.target.empty()) {
        name = std::string(entry.target);
    } else if (entry.kind == EntryKind::Separator || entry.kind == EntryKind::ToolPanel) {
        name = (entry.kind == EntryKind::Separator ? "Line" : "Panel") + std::to_string(index);
    } else if (entry.kind == EntryKind::Toolbar) {
        name = "Toolbar";
    } else if (entry.action == Action::Popup) {
        name = "Popup" + std::to_string(entry.popup);
    } else {
        // Only ASCII letters and digits survive, so "P&rint Setup..." gives "PrintSetup" and the
        // menu "&File" gives "MenuFile".
        for (char c : entry.text)
            if (rt::isAsciiLetter(c) || (c >= '0' && c <= '9')) name += c;
        if (entry.kind == EntryKind::Menu) name = "Menu" + name;
    }
    std::string equate = "?" + name;
    int copies = 1;
    // The part before the colon is compared, ignoring case, so "?Animals:2" counts as a copy of
    // "?Animals" and a third one would get ":3".
    for (const std::string& seen : used)
        if (rt::equalNoCase(seen.substr(0, seen.find(':')), equate)) ++copies;
    if (copies > 1) equate += ":" + std::to_string(copies);
    used.push_back(equate);
    return equate;
}

ControlType typeOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::Menu: return ControlType::Menu;
        case EntryKind::Item: return ControlType::Item;
        // A separator is created as an ordinary item; its caption in the table is empty.
        case EntryKind::Separator: return ControlType::Item;
        case EntryKind::Toolbar: return ControlType::Toolbar;
        case EntryKind::ToolButton: return ControlType::Button;
        case EntryKind::ToolPanel: return ControlType::Panel;
    }
    return ControlType::Item;
}

// Ties a control of the language menu to the language number it selects. The checked value is
// fixed when the menu is built, because a switch of language rebuilds the whole menu instead of
// updating it.
struct LanguageItem {
    int control = 0;
    int language = 0;
    bool checked = false;
};

// The constructor needs only the menu table, while Init supplies the session, access string,
// language and font. Kill tests session_ and Opened before using what depends on them, so it also
// copes with an Init that stopped early.
class MainFrame : public classlib::WindowManager {
public:
    MainFrame() : WindowManager("Main", "Kovantra") {
        UseFontAdapter = false;  // the frame applies the user's font itself, once its keys are read
        StyleKind = 1;           // handed to the styling object like every window
        window.addAt(kMenuBar, ControlType::MenuBar, "?MenuBar");
        std::vector<int> parents{kMenuBar};  // by depth
        std::vector<std::string> used;
        const auto entries = menuEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const MenuEntry& entry = entries[i];
            const int id = controlOf(i);
            const bool toolbar = entry.kind == EntryKind::Toolbar || entry.kind == EntryKind::ToolButton ||
                                 entry.kind == EntryKind::ToolPanel;
            if (entry.kind == EntryKind::Toolbar) toolbar_ = id;
            // Toolbar parts hang from the toolbar whatever their depth, so the Toolbar entry must
            // come before its buttons and panels in the table. The toolbar itself has no parent.
            const int parent = toolbar ? (entry.kind == EntryKind::Toolbar ? 0 : toolbar_) : parents[entry.depth];
            window.addAt(id, typeOf(entry.kind), equateFor(entry, i, used), std::string(entry.text), parent);
            classlib::Control& control = window[id];
            control.message = std::string(entry.message);
            control.icon = std::string(entry.icon);
            // The button shows its icon alone, so the table's text moves to the tip and the
            // caption is emptied.
            if (entry.kind == EntryKind::ToolButton) {
                control.tip = std::string(entry.text);
                control.text.clear();
            }
            if (entry.kind == EntryKind::Menu) {
                // Drops the menus of an earlier branch before adding this one. "&Performance
                // Testing" at depth 1 cuts the list to two and becomes parents[2], so "&Test
                // Centres" at depth 2 is placed under it.
                parents.resize(entry.depth + 1);
                parents.push_back(id);
            }
            // Ends as the number of the last table entry, which bounds the translation calls and
            // supplies chooseFont with the current font. The status fields and the language menu
            // are added later and are not covered by it.
            lastControl_ = id;
        }
        enableRegisteredCommands();
        statusDate_ = window.add(ControlType::String, "?Status:3");
        statusTime_ = window.add(ControlType::String, "?Status:4");
    }

    Level Init() override {
        // Login comes before the frame takes over the request or opens anything.
        session_ = login::kit().login(AppNameDesc().clipped() + " | Main");
        // A session of 0 means nobody is logged in; Kill makes the same test and then skips the
        // logout.
        if (session_ == 0) return Level::Fatal;

        // Taken from the current folder as it is at start-up. The settings files, the help file
        // and the second place programFile looks in are all built on this value later.
        GLO().PROGRAMDIR = rt::fromUtf8(rt::currentFolder().string());
        const std::string programIni = rt::joinPath(GLO().PROGRAMDIR.clipped(), "Tworx.Ini");
        DataSetCaption() = rt::getIni("USER", "Name", "", programIni);
        rt::putIni("USER", "Prog", "VLK", programIni);

        // Remembered beside the SETCONTROLFILES call, so that followLanguage repeats that call
        // only when the number really differs.
        lastLanguage_ = GLO().LANGUAGENO;
        SETCONTROLFILES();

        access_ = login::kit().accessString(session_, "Main");
        // The string has just been read, so the first GainFocus does not ask the kit for it again;
        // later ones do.
        skipAccessReRead_ = true;
        // Only a leading '1' lets the user in. An empty string counts as a refusal and is tested
        // first, so that access_[0] is never read from it.
        if (access_.empty() || access_[0] != '1') {
            login::kit().showMessage(login::MessageId::AccessRestricted);
            classlib::GlobalResponse() = classlib::RequestCancelled;
            return Level::Fatal;
        }

        const Level opened = WindowManager::Init();
        if (opened != Level::Benign) return opened;
        // The table's controls are translated before the language menu is added, since that menu
        // fetches its own caption through VERTAALSTRING.
        VERTAALSTRUKTUUR(window, "mavro", "Main", "AppFrame", lastControl_, 0);
        buildLanguageMenu();
        takeStoredFont();
        window.addAlert(kCtrlF8);
        // The listener holds this, so Kill has to remove it. It does no work itself: the posted
        // event wakes TakeEvent, whose followLanguage and followDataSet then read the new state.
        setDataSetListener([this] { window.post(kDataSetChanged); });
        return Level::Benign;
    }

    void Ask() override {
        // Timer events refresh the clock, so a timer that was switched off (0) or set slower than
        // 100 is put back to 100 at each Ask.
        if (window.timer() < 1 || window.timer() > 100) window.setTimer(100);
        fillStatusBar();
        WindowManager::Ask();
    }

    Level TakeEvent() override {
        // Commands are refreshed before the event is handled, in case procedures were registered
        // or removed meanwhile. Language and data set are followed after it, because handling the
        // event may be what changed them.
        if (classlib::proceduresVersion() != seenProcedures_) enableRegisteredCommands();
        if (window.event() == classlib::Event::AlertKey && window.keyCode() == kCtrlF8) {
            const std::vector<std::string> rights = accessRightNames();
            login::kit().editAccess(session_, "Main", rights);
            // The key has been dealt with here; clearing it keeps the base class from seeing it
            // too.
            window.clearKeyCode();
        }
        const Level level = WindowManager::TakeEvent();
        followLanguage();
        followDataSet();
        return level;
    }

    Level TakeWindowEvent() override {
        switch (window.event()) {
            case classlib::Event::OpenWindow: {
                // The base class opens the window first, and this case returns its level directly
                // so that the call at the end does not run a second time.
                const Level level = WindowManager::TakeWindowEvent();
                CheckDataSetList();
                // Acts as if the user had picked the command: the posted event comes back through
                // TakeAccepted, which finds the entry and starts it.
                window.post(classlib::Event::Accepted, kSelectDataSet);
                return level;
            }
            case classlib::Event::GainFocus:
                if (skipAccessReRead_) {
                    skipAccessReRead_ = false;
                } else {
                    access_ = login::kit().accessString(session_, "Main");
                }
                break;
            case classlib::Event::Timer:
                fillStatusBar();
                break;
            default:
                break;
        }
        return WindowManager::TakeWindowEvent();
    }

    Level TakeAccepted() override {
        const int id = window.field();
        const auto entries = menuEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The table is searched by control number. A number that is not in it is tried as a
            // language item instead, and the base class gets the event in both cases, after the
            // command has run.
            if (controlOf(i) != id) continue;
            runCommand(entries[i]);
            return WindowManager::TakeAccepted();
        }
        takeLanguageItem(id);
        return WindowManager::TakeAccepted();
    }

    // The frame closes last: every window of the other threads runs its own
    // close first, and one that refuses (its user chose to go on) keeps the
    // program running.
    Level TakeCloseEvent() override {
        // Escape never ends the program; File > Exit and the close box do.
        if (window.keyCode() == classlib::Key::Esc) return Level::Notify;
        if (!classlib::closeOtherWindows()) return Level::Notify;
        return WindowManager::TakeCloseEvent();
    }

    Level Kill() override {
        // Removed before anything else, since the listener would otherwise go on posting to a
        // window that is closing.
        setDataSetListener(nullptr);
        if (session_ != 0) login::kit().logout(session_);
        // The older converter's work files; before any set was chosen there is
        // no data folder to clean, and the drive root is never touched.
        if (!GLO().DATADIR.blank()) {
            rt::removeFile(rt::joinPath(GLO().DATADIR.clipped(), "MW50.Tps"));
            rt::removeFile(rt::joinPath(GLO().DATADIR.clipped(), "MW51.Tps"));
        }
        // The font object receives the window only after it has opened, so there is nothing to
        // undo when login or the access check stopped Init.
        if (Opened) font_.KILL(window);
        return WindowManager::Kill();
    }

    // Tests read what the frame keeps.
    const std::string& weekdayNames() const { return weekdays_; }
    const std::string& helpFile() const { return helpFile_; }

private:
    static std::vector<std::string> accessRightNames() {
        // Index 0 is the right that Init tests as access_[0]; the other 250 names stay empty.
        std::vector<std::string> names(251);
        // The right's name is only shown beside its check box, so it follows the user's language.
        names[0] = GLO().LANGUAGENO == 2 ? "Toegang" : "Access";
        return names;
    }

    void runCommand(const MenuEntry& entry) {
        switch (entry.action) {
            case Action::StartProcedure:
                startProcedure(entry.target);
                break;
            case Action::Popup: {
                const ToolbarPopup& popup = toolbarPopup(entry.popup);
                const int chosen = classlib::popupMenu(window, popupText(popup));
                // The answer is taken as counting from 1 without the separators, so 2 in popup 1
                // means targets[1], "Breeds". An answer outside the list, as when nothing was
                // chosen, starts nothing.
                if (chosen >= 1 && chosen <= static_cast<int>(popup.targets.size()))
                    startProcedure(popup.targets[chosen - 1]);
                break;
            }
            case Action::Backup:
                runProgram("VlkBack");
                // The utility can also restore, so the set on disk may be a different one once
                // runProgram returns; its version is therefore checked again.
                CheckActiveDataVersion();
                break;
            case Action::ConvertTarnHolt:
                runProgram("Legconv");
                break;
            case Action::PrintSetup:
                classlib::printerSetup(window, "Print Setup");
                break;
            case Action::Fonts:
                chooseFont();
                break;
            case Action::Exit:
                // Posted rather than closed directly, so that leaving by the menu passes through
                // TakeCloseEvent and the other windows are asked first.
                window.post(classlib::Event::CloseWindow);
                break;
            case Action::EditCut: classlib::editCommand(classlib::EditCommand::Cut); break;
            case Action::EditCopy: classlib::editCommand(classlib::EditCommand::Copy); break;
            case Action::EditPaste: classlib::editCommand(classlib::EditCommand::Paste); break;
            case Action::TileWindows: classlib::arrangeWindows(classlib::Arrangement::Tile); break;
            case Action::CascadeWindows: classlib::arrangeWindows(classlib::Arrangement::Cascade); break;
            case Action::ArrangeIcons: classlib::arrangeWindows(classlib::Arrangement::ArrangeIcons); break;
            case Action::Standard:
            case Action::None:
                break;
        }
    }

    // A command is enabled exactly while its procedure is registered; herd
    // commands also wait for a data set: until one is chosen only the data-set
    // list and the File menu's own commands can be started.
    void enableRegisteredCommands() {
        // Both values are stored before the loop because TakeEvent and followDataSet compare
        // against them to decide whether the commands need another pass.
        seenProcedures_ = classlib::proceduresVersion();
        herdCommandsOn_ = ActiveDataSetNumber() != 0;
        const auto entries = menuEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // With no set chosen, "Herds" stays disabled even when its procedure is registered,
            // while "DataSets" depends on registration alone. Popup buttons have no target and so
            // wait too; their single items are judged in popupText when the popup opens.
            const bool waits = !herdCommandsOn_ && entries[i].target != "DataSets";
            if (entries[i].action == Action::StartProcedure)
                window.disable(controlOf(i), waits || !findProcedure(entries[i].target));
            else if (entries[i].action == Action::Popup)
                window.disable(controlOf(i), waits);
            else if (entries[i].action == Action::ConvertTarnHolt)
                window.disable(controlOf(i), waits || programFile("Legconv").empty());
            else if (entries[i].action == Action::Standard)
                window.disable(controlOf(i));  // help: no help files ship
        }
    }

    // The popup's items in the user's language, those whose procedure is not
    // registered disabled ("~") like their menu items.
    static std::string popupText(const ToolbarPopup& popup) {
        const std::string_view text = GLO().LANGUAGENO == 2 ? popup.afrikaans : popup.english;
        std::string result;
        std::size_t item = 0, start = 0;
        // The bound includes text.size() so that a last piece without a bar behind it is still
        // handled; start then becomes size + 1 and ends the loop.
        while (start <= text.size()) {
            const std::size_t bar = std::min(text.find('|', start), text.size());
            const std::string_view piece = text.substr(start, bar - start);
            if (start > 0) result += '|';
            // Separators do not advance item, which keeps it in step with targets. If Breeds is
            // not registered, popup 1 begins "&Herds|-|~&Breeds". An item with no target behind it
            // is disabled as well.
            if (piece != "-") {
                if (item >= popup.targets.size() || !findProcedure(popup.targets[item])) result += '~';
                ++item;
            }
            result += piece;
            start = bar + 1;
        }
        return result;
    }

    static void startProcedure(std::string_view name) {
        // An unregistered name is ignored without a message, which covers a command picked before
        // its state was refreshed.
        const Procedure* procedure = findProcedure(name);
        if (!procedure) return;
        rt::start(*procedure, 25000);
    }

    // A separate program works on the set's files while this one waits: the
    // other windows close first (their saves and questions included), and a
    // window that refuses to close stops the command.
    void runProgram(std::string_view stem) {
        if (!classlib::closeOtherWindows()) return;
        const std::string file = programFile(stem);
        // The frame is busy meanwhile: it repaints but takes no input.
        const rt::InputHold busy;
        // A missing file and a failed start are treated alike: one trace line, after which the
        // reset below still runs. The empty name is tested first, so rt::run never receives it.
        if (file.empty() || rt::run({file}) == rt::kCannotRun)
            rt::trace("Main: " + std::string(stem) + " could not be started from the program folder");
        // The program may have changed the set's files while the frame waited, so the reset is
        // forced.
        Reset(true);
    }

    // The Fonts command. The font goes to the program folder's settings file
    // by its full name: the process's current folder is never moved, so other
    // windows keep saving and opening their files where they belong.
    void chooseFont() {
        // When no font is chosen, both the window and the settings file stay as they are.
        // Otherwise the font is applied before it is saved, so a failed save loses only the stored
        // setting and the new font remains in use for this run.
        if (!shared::chooseUserFont(window, window[lastControl_].font)) return;
        font_.SETWINDOW(window, shared::userFont());
        rt::IniClass programSettings(rt::joinPath(GLO().PROGRAMDIR.clipped(), "mavro.INI"));
        if (!shared::saveFontSettings(programSettings))
            rt::message("The font could not be saved in the program folder.", "Select Font", rt::Icon::Exclamation);
    }

    void takeStoredFont() {
        // The keys are read and published before Disable is looked at. With Disable set, the
        // settings are still published but the frame's own window keeps its font.
        shared::readFontSettings(settings());
        shared::publishFontSettings();
        if (!AnyFont().Disable) {
            font_.SETWINDOW(window, shared::userFont());
            font_.SETLISTSTYLES(window);
        }
    }

    void fillStatusBar() {
        const rt::DayNumber today = rt::today();
        const std::string_view days = GLO().LANGUAGENO == 2 ? kAfrikaansDays : kEnglishDays;
        // Day numbers divisible by 7 are Sundays, so day 8 gives 1, Monday. Adding 7 before the
        // second remainder keeps negative numbers in range: -1 gives 6, Saturday, where a plain %
        // would give -1 and a bad offset into days.
        const int weekday = static_cast<int>(((today % 7) + 7) % 7);
        const std::string name(rt::clipView(days.substr(weekday * 9, 9)));
        window.setText(statusDate_, name + ", " + rt::longDateText(today));
        window.setText(statusTime_, rt::time12Text(rt::clock()));
    }

    // Title, locale, help file and the kit's language follow the language in use.
    void followLanguage() {
        // Every language number other than 2 is treated as English. This method runs after each
        // event and simply sets most of its values again; SETCONTROLFILES alone is held back until
        // the number has changed.
        const bool afrikaans = GLO().LANGUAGENO == 2;
        const std::string chosen =
            DataSetCaption().blank() ? std::string(afrikaans ? kNoDataSetCaptionAfrikaans : kNoDataSetCaption)
                                     : DataSetCaption().clipped();
        const std::string caption = "[ " + chosen + " ]";
        const std::string version = FCVERSION();
        // The product's name is never translated.
        window.setTitle(afrikaans ? "Kovantra w" + version + "-" + caption +
                                        "          Laaste opgraderingsdatum : 4 Oktober 2022"
                                  : "Kovantra v" + version + "-" + caption +
                                        "          Last update date : 4 October 2022");
        rt::setDateLocale(afrikaans ? rt::DateLocale::afrikaans() : rt::DateLocale::english());
        classlib::setUserLanguage(afrikaans ? "af" : "en");
        weekdays_ = std::string(afrikaans ? kAfrikaansDays : kEnglishDays);
        helpFile_ = rt::joinPath(GLO().PROGRAMDIR.clipped(), afrikaans ? "Darudu.Hlp" : "Kovantra.Hlp");
        login::kit().setLanguage(login::languageFromFileName(afrikaans ? "Afrik.Irf" : "Eng.Irf"));
        if (GLO().LANGUAGENO != lastLanguage_) {
            SETCONTROLFILES();
            lastLanguage_ = GLO().LANGUAGENO;
        }
    }

    void followDataSet() {
        // Only the step between no set and some set matters here. Going from one chosen set to
        // another leaves the command states alone.
        if ((ActiveDataSetNumber() != 0) != herdCommandsOn_) enableRegisteredCommands();
    }

    void buildLanguageMenu() {
        const std::string caption(
            rt::clipView(VERTAALSTRING("mavro", "Main", "LanguageMenu", "Language", 0).substr(0, 40)));
        // There is no menu unless the mode is 1 and at least two languages are listed;
        // languageMenu_ then stays 0.
        if (GETTAALMODE() != 1) return;
        std::vector<std::string> languages = GETTAALLYS();
        if (languages.size() < 2) return;
        languageMenu_ = window.add(ControlType::Menu, "?LanguageMenu", caption, kMenuBar);
        if (languages.size() > kMaxLanguages) {
            rt::message("More than " + std::to_string(kMaxLanguages) + " languages",
                        "No Of Languages: " + std::to_string(languages.size()));
            // Cut to the first ten after the message, because checkFlags_ has exactly
            // kMaxLanguages slots and is indexed without a further test.
            languages.resize(kMaxLanguages);
        }
        for (const std::string& entry : languages) {
            LanguageItem item;
            // The first two characters are the number and the caption starts at position 3, so "02
            // Afrikaans" gives 2 and "Afrikaans". An entry of three characters or fewer gets an
            // empty caption.
            item.language = std::atoi(entry.substr(0, 2).c_str());
            item.checked = item.language == GETTAALNO();
            const std::string text = entry.size() > 3 ? entry.substr(3, 77) : std::string();
            item.control = window.add(ControlType::Item, "?Language:" + std::to_string(item.language),
                                      std::string(rt::clipView(text)), languageMenu_);
            // The item's check mark shows the flag bound to it.
            int& flag = checkFlags_[languageItems_.size()];
            flag = item.checked ? 1 : 0;
            window.setUse(item.control, classlib::UseBinding::of(flag));
            window.display(item.control);
            languageItems_.push_back(item);
        }
    }

    void destroyLanguageMenu() {
        // Items are destroyed before the menu that holds them. Emptying the list also makes the
        // next build start again at flag 0, and with no menu built nothing happens.
        for (const LanguageItem& item : languageItems_) window.destroy(item.control);
        languageItems_.clear();
        if (languageMenu_) window.destroy(languageMenu_);
        languageMenu_ = 0;
    }

    void takeLanguageItem(int id) {
        for (LanguageItem& item : languageItems_) {
            if (item.control != id) continue;
            if (item.checked) {  // the language in use cannot be unchecked
                window.display(item.control);
                return;
            }
            // The switch takes effect before it is saved, so a failed save brings a message but
            // keeps the new language for this run. followLanguage updates the title and locale
            // once the event has been handled.
            GLO().LANGUAGENO = item.language;
            STELTAAL(GLO().LANGUAGENO);
            if (!rt::putIni("Language", "No", std::to_string(GLO().LANGUAGENO), GLO().INIFILE.clipped()))
                rt::message("The language could not be saved in " + GLO().INIFILE.clipped(), "Language",
                            rt::Icon::Exclamation);
            // This empties the vector the loop is walking, and the rebuild refills it. The item
            // reference is dead from here on, hence the use of GLO().LANGUAGENO below and the
            // return instead of another round.
            destroyLanguageMenu();
            VERTAALSTRUKTUUR(window, "mavro", "Main", "AppFrame", lastControl_, GLO().LANGUAGENO);
            buildLanguageMenu();
            window.display();
            return;
        }
    }

    login::Session session_ = 0;
    std::string access_;
    bool skipAccessReRead_ = false;
    int lastLanguage_ = 0;
    int lastControl_ = 0;
    std::uint64_t seenProcedures_ = 0;
    int toolbar_ = 0;
    int statusDate_ = 0;
    int statusTime_ = 0;
    int languageMenu_ = 0;
    bool herdCommandsOn_ = false;  // a data set is chosen: the herd commands are offered
    std::vector<LanguageItem> languageItems_;
    std::array<int, kMaxLanguages> checkFlags_{};
    shared::ANYFONT font_;  // leaves the menu bar and toolbar as they are
    std::string weekdays_;
    std::string helpFile_;
};

}  // namespace

std::string programFile(std::string_view stem) {
    // Beside mavro's own executable first (the programs are built and
    // installed together), then in the program folder.
    for (const std::string& folder : {rt::fromUtf8(shared::executableFolder().string()), GLO().PROGRAMDIR.clipped()}) {
        // PROGRAMDIR can still be blank, since the constructor may get here through
        // enableRegisteredCommands before Init has set it.
        if (folder.empty()) continue;
        // The folder outranks the ending: for "VlkBack" both spellings are tried beside the
        // executable before either is tried in the program folder.
        for (const std::string& name : {std::string(stem), std::string(stem) + ".Exe"}) {
            const std::string file = rt::joinPath(folder, name);
            // A folder that happens to carry the program's name is passed over, so the search goes
            // on to the ".Exe" spelling.
            if (rt::fileExists(file) && !std::filesystem::is_directory(rt::resolvePath(file)))
                return rt::resolvePath(file).string();
        }
    }
    return {};
}

void Main() {
    MainFrame frame;
    frame.Run();
}

}  // namespace shell
