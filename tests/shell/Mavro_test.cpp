// The main program end to end on the headless host: start-up, login, the
// frame and its menus, data sets with their version check, the language
// switch, refused access, and the libraries' start-up and shut-down order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/login/LoginWindows.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shell/LibraryChain.h"
#include "shared/ThisMakeover.h"

namespace shell::testing {
using shared::executableFolder;
using shared::ThisMakeover;
namespace {

using classlib::Window;

struct Mavro : ShellFixture {
    Window& frame() { return host.window("Kovantra"); }
    Window& dataSets() { return host.window("Data Sets"); }

    // Inserts a set through the form and leaves the list open.
    void insertSet(const std::string& name, const std::string& telephone = {}) {
        host.press(dataSets(), "?Insert");
        Window& form = host.window("Edit Data Sets");
        host.type(form, "?S90:DATASETNAME", name);
        if (!telephone.empty()) host.type(form, "?S90:TELEPHONE", telephone);
        host.press(form, "?OK");
    }
};

TEST_F(Mavro, StartsLogsInShowsTheFrameAndActivatesANewDataSet) {
    startAs("boss");
    ASSERT_TRUE(host.isOpen("Kovantra v4.0e-[ "));
    Window& list = dataSets();
    EXPECT_TRUE(host.rows(list, "?Browse:1").empty());

    // Menus in design order, with the commands not built yet disabled.
    Window& main = frame();
    EXPECT_EQ(main[kSelectDataSet].text, "&Select a Data Set");
    EXPECT_EQ(main[-2].text, "&File");
    // The toolbar counts back from its last panel, -246, as the language file keeps the frame's texts.
    EXPECT_EQ(main[kLastFrameControl].type, classlib::ControlType::Panel);
    EXPECT_EQ(main[kLastFrameControl + 1].tip, "Exit Kovantra and return to the Desktop");
    EXPECT_EQ(main.control("?Popup1").id, kLastFrameControl + 14);
    EXPECT_FALSE(host.enabled(main, "?Animals"));
    EXPECT_TRUE(host.enabled(main, "?DataSets"));
    EXPECT_EQ(main.find("?LanguageMenu") != 0, true);

    // The styling object, set up from the program's own folder, sees every window and event.
    EXPECT_EQ(ThisMakeover().settingsFile(), executableFolder() / "VlkS.Ini");
    EXPECT_EQ(ThisMakeover().style(), "Basic3");
    EXPECT_EQ(ThisMakeover().windowsStyled(), 2);  // the frame and the list
    const long eventsSeen = ThisMakeover().eventsSeen();
    EXPECT_GT(eventsSeen, 0);

    host.press(list, "?Insert");
    Window& form = host.window("Edit Data Sets");
    EXPECT_EQ(ThisMakeover().windowsStyled(), 3);
    EXPECT_GT(ThisMakeover().eventsSeen(), eventsSeen);
    EXPECT_EQ(host.screen(form, "?S90:DATASETDIRECTORY"), rt::joinPath(rt::fromUtf8(folder.string()), "DATA001"));
    host.type(form, "?S90:DATASETNAME", "Hoogland Angus");
    host.type(form, "?S90:ADD1", "Plaas 12");
    host.press(form, "?OK");
    ASSERT_EQ(host.rows(list, "?Browse:1").size(), 1u);
    EXPECT_EQ(host.row(list, "?Browse:1", 1)[1], "Hoogland Angus");

    host.press(list, "?Select");
    EXPECT_FALSE(host.isOpen("Data Sets"));
    const auto setFolder = folder / "DATA001";
    EXPECT_TRUE(std::filesystem::is_directory(setFolder));
    EXPECT_EQ(rt::currentFolder(), setFolder);
    EXPECT_EQ(programIni("USER", "Name"), "Hoogland Angus");
    EXPECT_EQ(programIni("USER", "LastUsed"), "1");
    EXPECT_EQ(programIni("USER", "Prog"), "VLK");
    const std::string setIni = (setFolder / "Tworx.Ini").string();
    EXPECT_EQ(rt::getIni("SPECS", "Path", "", setIni), rt::fromUtf8(folder.string()));
    EXPECT_EQ(rt::getIni("SPECS", "User", "", setIni), "Hoogland Angus");
    EXPECT_EQ(rt::getIni("SPECS", "Add1", "", setIni), "Plaas 12");
    // A set this program created starts at the program's data version: nothing to upgrade, no warning.
    EXPECT_FALSE(shown("VlkConv"));
    EXPECT_EQ(rt::getIni("SPECS", "Version", "<none>", setIni), "4.0e");

    host.advance(std::chrono::milliseconds(1100));  // the frame's timer: its next event shows the choice
    EXPECT_NE(frame().title().find("[ Hoogland Angus - "), std::string::npos);
    host.close(frame());
    host.settle();
    EXPECT_EQ(rt::getIni("Language", userLanguageKey(), "", (folder / "Tworx.ini").string()), "1");
}

// Writes down the titles of the windows as they close, and hands everything
// else to the headless host.
struct ClosingRecorder : classlib::WindowHost {
    explicit ClosingRecorder(classlib::HeadlessHost& inner) : inner(inner) { classlib::setWindowHost(this); }
    ~ClosingRecorder() override { classlib::setWindowHost(&inner); }
    void windowClosed(Window& w) override { closed.push_back(w.title().substr(0, w.title().find('-'))); }
    int popup(Window& w, const std::string& menu) override { return inner.popup(w, menu); }
    std::optional<std::string> fileDialog(Window& w, const classlib::FileDialogRequest& request) override {
        return inner.fileDialog(w, request);
    }
    std::optional<std::string> folderDialog(Window& w, const std::string& title, const std::string& start) override {
        return inner.folderDialog(w, title, start);
    }
    bool printerSetup(Window& w, const std::string& title) override { return inner.printerSetup(w, title); }
    std::optional<classlib::FontSpec> fontDialog(Window& w, const std::string& title,
                                                 const classlib::FontSpec& initial) override {
        return inner.fontDialog(w, title, initial);
    }
    classlib::HeadlessHost& inner;
    std::vector<std::string> closed;
};

// A window on a thread of its own that refuses its close while `*refuse` is set.
void probeWindow(std::shared_ptr<bool> refuse) {
    struct Probe : classlib::WindowManager {
        explicit Probe(std::shared_ptr<bool> refuse) : WindowManager("Probe", "Probe"), refuse(std::move(refuse)) {}
        classlib::Level TakeCloseEvent() override {
            return *refuse ? classlib::Level::Notify : classlib::Level::Benign;
        }
        std::shared_ptr<bool> refuse;
    };
    Probe probe(refuse);
    probe.Run();
}

TEST_F(Mavro, ExitClosesTheOtherThreadsWindowsFirstAndStaysOpenWhenOneRefuses) {
    startAs("boss");
    ASSERT_TRUE(host.isOpen("Data Sets"));
    auto refuse = std::make_shared<bool>(true);
    // Should a check fail early, the probe still lets the fixture close it.
    struct Agree {
        ~Agree() { *refuse = false; }
        std::shared_ptr<bool> refuse;
    } agree{refuse};
    const rt::ThreadId probeThread = host.start([refuse] { probeWindow(refuse); });
    ASSERT_NE(host.window("Data Sets").thread(), host.window("Probe").thread());
    ASSERT_NE(host.window("Kovantra").thread(), probeThread);
    ClosingRecorder recorder(host);

    // The probe refuses: the list has closed (choosing a first set on its way
    // out, with the windows that takes), the frame goes on taking commands.
    host.press(frame(), "?Exit");
    ASSERT_FALSE(recorder.closed.empty());
    EXPECT_EQ(recorder.closed.back(), "Data Sets");
    EXPECT_EQ(std::count(recorder.closed.begin(), recorder.closed.end(), "Probe"), 0);
    ASSERT_TRUE(host.isOpen("Probe"));
    ASSERT_TRUE(host.isOpen("Kovantra"));
    host.press(frame(), "?DataSets");
    ASSERT_TRUE(host.isOpen("Data Sets"));

    // Once it agrees, the close box ends the list and the probe, and the frame last.
    *refuse = false;
    recorder.closed.clear();
    host.close(frame());
    host.settle();
    ASSERT_FALSE(recorder.closed.empty());
    EXPECT_EQ(recorder.closed.back(), "Kovantra v4.0e");
    EXPECT_EQ(std::count(recorder.closed.begin(), recorder.closed.end(), "Kovantra v4.0e"), 1);
    EXPECT_EQ(std::count(recorder.closed.begin(), recorder.closed.end(), "Data Sets"), 1);
    EXPECT_EQ(std::count(recorder.closed.begin(), recorder.closed.end(), "Probe"), 1);
    EXPECT_EQ(host.openCount(), 0u);
    EXPECT_FALSE(rt::isAlive(probeThread));
}

TEST_F(Mavro, TheVersionIsStampedOnlyWhenTheUpgradeAndTheRebuildAfterItSucceed) {
    struct Case {
        std::string stored;  // empty: none recorded
        int upgradeResult;   // -1: no upgrade program
        int rebuildResponse;  // what the historical-number rebuild leaves
        bool ran;
        bool rebuilt;
        std::string stampedAfter;
    };
    using classlib::RequestCancelled;
    using classlib::RequestCompleted;
    const Case cases[] = {
        {"4.0E", 0, RequestCompleted, false, false, "4.0e"},  // the same version in other case: no upgrade
        {"4.0d", 0, RequestCompleted, true, true, "4.0e"},
        {"", 0, RequestCompleted, true, true, "4.0e"},
        {"4.0d", 3, RequestCompleted, true, false, "4.0d"},   // the upgrade failed: no rebuild
        {"4.0d", 0, RequestCancelled, true, true, "4.0d"},    // the rebuild did not finish
        {"4.1a", 0, RequestCompleted, false, false, "4.1a"},  // newer than the program: refused
    };
    // The rebuild is the work tools' own (tested there); here it only answers.
    const Procedure* real = findProcedure("BuildHistoricalNumber");
    const Procedure kept = real ? *real : Procedure{};
    int rebuilds = 0, response = 0;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + " " + std::to_string(c.upgradeResult) + " " + std::to_string(c.rebuildResponse));
        ++number;
        std::filesystem::remove(folder / "VlkConv");
        if (c.upgradeResult >= 0) upgradeProgram(c.upgradeResult);
        const auto setFolder = folder / ("SET" + std::to_string(number));
        std::filesystem::create_directories(setFolder);
        std::ofstream(setFolder / "ZtC10.tps") << "data of an older release";
        if (!c.stored.empty()) rt::putIni("SPECS", "Version", c.stored, (setFolder / "Tworx.Ini").string());

        rt::setCurrentFolder(folder);  // the program starts in its program folder
        startAs("boss");
        response = c.rebuildResponse;
        const int rebuildsBefore = rebuilds;
        registerProcedure("BuildHistoricalNumber", [&] {
            ++rebuilds;
            classlib::GlobalResponse() = response;
        });
        host.press(dataSets(), "?Insert");
        Window& form = host.window("Edit Data Sets");
        host.type(form, "?S90:DATASETNAME", "Set " + std::to_string(number));
        host.type(form, "?S90:DATASETDIRECTORY", rt::fromUtf8(setFolder.string()));
        host.press(form, "?OK");
        host.key(dataSets(), classlib::Key::End);
        host.press(dataSets(), "?Select");
        EXPECT_EQ(std::filesystem::exists(setFolder / "upgraded.txt"), c.ran);
        EXPECT_EQ(rebuilds - rebuildsBefore, c.rebuilt ? 1 : 0);
        EXPECT_EQ(rt::getIni("SPECS", "Version", "", (setFolder / "Tworx.Ini").string()), c.stampedAfter);
        if (c.stored == "4.1a") {
            EXPECT_TRUE(host.isOpen("Data Sets"));  // refused: the list stays for another choice
            EXPECT_NE(rt::currentFolder(), setFolder);
        }
        while (host.openCount() > 0) host.close(host.top());
        host.settle();
    }
    if (kept) classlib::registerProcedure("BuildHistoricalNumber", kept, "VLK06");
    else unregisterProcedure("BuildHistoricalNumber");
}

TEST_F(Mavro, WithNoSetChosenTheTitleSaysSoAndHerdCommandsWait) {
    registerProcedure("Herds", [] {});
    // Last session's set holds data of a newer release: it cannot be activated.
    startAs("boss");
    insertSet("Newer");
    host.close(dataSets());
    host.settle();
    rt::putIni("SPECS", "Version", "9.9a", (folder / "DATA001" / "Tworx.Ini").string());
    host.close(frame());
    host.settle();

    rt::setCurrentFolder(folder);  // the program starts in its program folder
    startAs("boss");
    EXPECT_NE(frame().title().find("[ Newer ]"),
              std::string::npos);  // the last session's set, until a choice
    EXPECT_FALSE(host.enabled(frame(), "?Herds"));
    host.close(dataSets());
    host.settle();
    EXPECT_TRUE(shown("written by a newer release"));
    EXPECT_NE(frame().title().find("[ No data set chosen ]"), std::string::npos);
    EXPECT_FALSE(host.enabled(frame(), "?Herds"));
    EXPECT_TRUE(GLO().DATADIR.blank());
    host.press(frame(), "?Language:2");
    host.settle();
    Window& afrikaans = host.window("Kovantra w");  // the product name stays
    EXPECT_NE(afrikaans.title().find("[ Geen datastel gekies nie ]"), std::string::npos);
    host.press(afrikaans, "?Language:1");
    host.settle();

    // A set chosen: the herd commands are there at once.
    host.press(frame(), "?DataSets");
    insertSet("Fresh");
    host.press(dataSets(), "?Select");
    host.settle();
    EXPECT_TRUE(host.enabled(frame(), "?Herds"));
    EXPECT_NE(frame().title().find("[ Fresh - "), std::string::npos);
    unregisterProcedure("Herds");
}

TEST_F(Mavro, ChoosingAfrikaansRebuildsTheFrameAndStoresTheLanguage) {
    startAs("boss");
    host.close(dataSets());  // chooses (creates) a first set
    host.settle();
    Window& main = frame();
    host.press(main, "?Language:2");
    host.settle();
    EXPECT_EQ(main.title().rfind("Kovantra w4.0e-[ ", 0), 0u);
    EXPECT_NE(main.title().find("Laaste opgraderingsdatum : 4 Oktober 2022"), std::string::npos);
    EXPECT_EQ(main[-2].text, rt::fromUtf8("&Lêer"));
    EXPECT_EQ(main.control("?LanguageMenu").text, "Taal");
    EXPECT_EQ(main.control("?Language:2").screen, "1");
    EXPECT_EQ(main.control("?Language:1").screen, "0");
    EXPECT_EQ(rt::getIni("Language", "No", "", (folder / "Tworx.ini").string()), "2");

    host.press(main, "?Language:2");  // the language in use stays chosen
    EXPECT_EQ(main.control("?Language:2").screen, "1");
    host.press(main, "?Language:1");
    host.settle();
    EXPECT_EQ(main[-2].text, "&File");
    host.close(main);
    host.settle();
    EXPECT_EQ(rt::getIni("Language", userLanguageKey(), "", (folder / "Tworx.ini").string()), "1");
}

TEST_F(Mavro, AUserWithoutTheRightToRunMainGetsNoFrame) {
    startAs("anna");
    host.settle();
    EXPECT_FALSE(host.isOpen("Kovantra"));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown.back().find(std::string(login::messageText(login::MessageId::AccessRestricted,
                                                                  login::Language::English))),
              std::string::npos);
    EXPECT_EQ(rt::getIni("Language", userLanguageKey(), "", (folder / "Tworx.ini").string()), "1");
}

TEST_F(Mavro, ASavedRecordingSessionKeepsTheUsersOwnLanguage) {
    const std::string ini = (folder / "Tworx.ini").string();
    rt::putIni("Language", "Mode", "SAVE", ini);
    resetGlobals();
    GLO().COMPUTERNAME = rt::computerName();
    if (const auto name = rt::userName()) GLO().WINDOWSUSERNAME = *name;
    rt::putIni("Language", userLanguageKey(), "2", ini);
    startAs("boss");
    host.close(dataSets());
    host.settle();
    EXPECT_EQ(frame().title().rfind("Kovantra v", 0), 0u);  // recording runs in English
    host.close(frame());
    host.settle();
    EXPECT_EQ(rt::getIni("Language", userLanguageKey(), "", ini), "2");
}

TEST_F(Mavro, TheLanguageAtStartComesFromTheUsersKeyThenTheDefaultAndTheMode) {
    struct Case {
        std::string userKey;  // empty: none
        std::string defaultNo;
        std::string mode;
        int popupAnswer;  // for "ask"
        bool afrikaans;
    };
    const Case cases[] = {
        {"0", "2", "1", 0, true},         // a user key of 0 falls back to "No"
        {"2", "1", "TRANSLATE", 0, true}, // the user's key wins
        {"2", "1", " ask ", 2, true},     // clipped and upper-cased: the popup, then translate
        {"2", "1", "X", 0, false},        // an unknown mode: English
        {"", "", "", 0, false},           // a first start: English
    };
    const std::string ini = (folder / "Tworx.ini").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userKey + "/" + c.defaultNo + "/" + c.mode);
        std::filesystem::remove(ini);
        GLO().COMPUTERNAME = rt::computerName();
        if (const auto name = rt::userName()) GLO().WINDOWSUSERNAME = *name;
        if (!c.userKey.empty()) rt::putIni("Language", userLanguageKey(), c.userKey, ini);
        if (!c.defaultNo.empty()) rt::putIni("Language", "No", c.defaultNo, ini);
        if (!c.mode.empty()) rt::putIni("Language", "Mode", c.mode, ini);
        if (c.popupAnswer) host.answerPopup(c.popupAnswer);
        rt::setCurrentFolder(folder);
        startAs("boss");
        Window& list = host.top();  // the data-set list, in the language of the start
        EXPECT_EQ(list.title(), c.afrikaans ? "Datastelle" : "Data Sets");
        EXPECT_EQ(list.control("?Select").text, c.afrikaans ? "&Kies" : "&Select");
        host.close(list);
        host.advance(std::chrono::milliseconds(1100));
        Window& main = host.window(c.afrikaans ? "Kovantra w" : "Kovantra v");
        EXPECT_EQ(main[-2].text, c.afrikaans ? rt::fromUtf8("&Lêer") : "&File");
        host.close(main);
        host.settle();
        EXPECT_EQ(rt::getIni("Language", userLanguageKey(), "", ini), c.afrikaans ? "2" : "1");
    }
}

TEST_F(Mavro, CtrlF8OpensTheAccessEditorForMainWithItsOneRight) {
    startAs("boss");
    host.close(dataSets());
    host.settle();
    host.key(frame(), classlib::Key::ctrl(classlib::Key::F(8)));
    ASSERT_EQ(ui.editorRequests.size(), 1u);
    EXPECT_EQ(ui.editorRequests[0].procedure, "Main");
    ASSERT_EQ(ui.editorRequests[0].rightNames.size(), 251u);
    EXPECT_EQ(ui.editorRequests[0].rightNames[0], "Access");
}

TEST_F(Mavro, TheKitsUserWindowsSpeakAfrikaansWithoutTheTranslator) {
    startAs("boss");
    host.close(dataSets());
    host.settle();
    host.press(frame(), "?Language:2");
    host.settle();
    login::LoginWindows windows;
    login::kit().setUi(&windows);
    messages.clear();
    host.key(host.window("Kovantra w"), classlib::Key::ctrl(classlib::Key::F(8)));
    Window& editor = host.window("Toegangsregte - Main");
    EXPECT_EQ(editor.control("?Right:1").text, "Toegang");
    host.press(editor, "?AddUser");
    host.press(host.window("Voeg Gebruiker By"), "?Cancel");
    host.pick(editor, "?Users", 1);
    host.press(editor, "?SetPassword");
    host.press(host.window("Stel Wagwoord - "), "?Cancel");
    ASSERT_NE(editor.find("?AccessCodes"), 0);
    host.press(editor, "?AccessCodes");
    host.press(host.window("Toegangskodes - "), "?Cancel");
    host.press(editor, "?Cancel");
    login::kit().setUi(&ui);
    for (const auto& box : messages.shown()) ADD_FAILURE() << box.box.caption << ": " << box.box.text;
}

std::vector<std::string>& steps() {
    static std::vector<std::string> recorded;
    return recorded;
}

void runChainAndCheck() {
    setLibraryStepObserver([](std::string_view library, std::string_view step) {
        steps().push_back(std::string(library) + ":" + std::string(step));
    });
    initLibraries(nullptr, nullptr);
    initLibraries(nullptr, nullptr);
    killLibraries();
    killLibraries();
    const std::vector<std::string> order = {"VLK01", "VLK02", "VLK05", "VLK04", "VLKS1",
                                            "VLK3A", "VLK07", "VLK06", "VLK3B", "VLK03"};
    std::vector<std::string> expected;
    for (const char* step : {"INIT", "KILL"})
        for (const std::string& library : order) expected.push_back(library + ":" + step);
    if (steps() != expected) {
        for (const std::string& s : steps()) std::fprintf(stderr, "%s\n", s.c_str());
        std::exit(1);
    }
    std::exit(0);
}

TEST(LibraryChain, EachLibraryStartsAndStopsOnceInTheChainsOrder) {
    // The once-flags live for the process, so the chain runs in a fresh child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runChainAndCheck(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace shell::testing
