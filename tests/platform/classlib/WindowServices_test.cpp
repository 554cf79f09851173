// The services a window uses on opening and closing are called in the
// opening order, a window keeps its place through its library's settings,
// and dialogs are host services answered from the script.
#include <gtest/gtest.h>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LibraryModule.h"
#include "tests/platform/runtime/PathTestFolder.h"

using namespace classlib;

namespace {

// One object plays both services, so their calls fall into one log and their order relative to
// each other can be checked.
struct Recorder : Makeover, FontAdapter {
    std::vector<std::string>& log;
    explicit Recorder(std::vector<std::string>& l) : log(l) {}
    void SetWindow(Window&, int kind) override { log.push_back("style " + std::to_string(kind)); }
    int SheetColor(Window&, int, int tab, int) override {
        log.push_back("sheet " + std::to_string(tab));
        // The result is the tab to select: the sheet is passed in on tab 1 and the test then finds
        // 2 selected.
        return 2;
    }
    void Refresh(Window&, int) override { log.push_back("refresh"); }
    void TakeEvent(Window& w, int) override {
        // Limited to the event the test posts itself, so that other events of the window do not
        // fill the log.
        if (w.event() == 1023) log.push_back("style event");
    }
    void SetWindow(Window&, const FontSpec& font, bool) override { log.push_back("font " + font.name); }
    void SetListStyles(Window&) override { log.push_back("list styles"); }
    void Kill(Window&) override { log.push_back("font kill"); }
};

struct Logged : WindowManager {
    std::vector<std::string>& log;
    // The first name, not the title, is what the services are given: "enter Colours" and "restore
    // Colours" in the log come from it.
    explicit Logged(std::vector<std::string>& l) : WindowManager("Colours", "Animal Colour Files"), log(l) {
        SheetControl = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "&Code", SheetControl);
        window.add(ControlType::Tab, "?Tab:2", "&Description", SheetControl);
        // Handed on to the makeover's SetWindow(), where it appears as "style 1".
        StyleKind = 1;
    }
    void OpenFiles() override { log.push_back("open files"); }
    void CloseFiles() override { log.push_back("close files"); }
    Level TakeWindowEvent() override {
        // Logged before the base class is called; the expected order has the makeover's "style
        // event" ahead of it and its "refresh" after it.
        if (window.event() == 1023) log.push_back("own handling");
        return WindowManager::TakeWindowEvent();
    }
};

}  // namespace

TEST(WindowServices, OpeningAndClosingFollowTheOrder) {
    std::vector<std::string> log;
    Recorder recorder(log);
    WindowServices& services = windowServices();
    // The services are one shared object, so the whole set is copied here and put back at the end.
    const WindowServices saved = services;
    services.enterProcedure = [&](const std::string& name) {
        log.push_back("enter " + name);
        // The returned name is that of the procedure that was active before. The window manager
        // keeps it and gives it to leaveProcedure, hence "leave to Main".
        return std::string("Main");
    };
    services.leaveProcedure = [&](const std::string& previous) { log.push_back("leave to " + previous); };
    services.translate = [&](Window&, const std::string& name) { log.push_back("translate " + name); };
    rt::IniClass programSettings;
    services.settings = &programSettings;
    services.restorePosition = [&](Window&, const std::string& section, rt::IniClass&) {
        log.push_back("restore " + section);
    };
    services.storePosition = [&](Window&, const std::string& section, rt::IniClass&) {
        log.push_back("store " + section);
    };
    services.makeover = &recorder;
    services.fontAdapter = &recorder;
    services.font.name = "Ms Sans Serif";
    {
        // The inner block ends the host while the services it may call are still in place.
        HeadlessHost host;
        int tab = 0;
        host.start([&] {
            Logged w(log);
            w.Run();
            // Read after Run() has returned, so it shows that the chosen tab outlasts the closing
            // of the window.
            tab = w.window[w.SheetControl].selection;
        });
        Window& w = host.top();
        EXPECT_EQ(w[w.find("?CurrentTab")].selection, 2);  // the styling picked the tab
        w.post(1023);
        // post() only queues the event; settle() lets the window take it before the close is sent.
        host.settle();
        host.close(w);
        EXPECT_EQ(tab, 2);
    }
    // Must come before the locals go out of scope: the lambdas, the recorder and the settings
    // object all live in this function, and a later window would call into them.
    services = saved;
    // The saved place is restored after the fonts and before the styling. On closing, the files go
    // first, then the place is stored, and the procedure is left last.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Colours", "open files", "translate Colours", "font Ms Sans Serif",
                                             "list styles", "restore Colours", "style 1", "sheet 1", "refresh",
                                             "style event", "own handling", "refresh", "close files",
                                             "store Colours", "font kill", "leave to Main"}));
}

// A window keeps its place in the settings object in use of the library that
// registered its procedure: the library's own file until its INIT adopts the
// program's object; a procedure of no library keeps it in the program's.
TEST(WindowServices, AWindowKeepsItsPlaceThroughItsLibrarysSettingsInUse) {
    struct Case {
        const char* what;
        const char* library;    // registers the procedure; null: nobody does
        bool initWithProgram;   // the library's INIT is given the program's settings
        const char* keptIn;     // the file that holds the place
    };
    for (const Case c : {Case{"own file until INIT adopts", "VLKT3", false, "vlkt3.INI"},
                         Case{"after INIT adopted the program's", "VLKT3", true, "mavro.INI"},
                         Case{"no library", nullptr, false, "mavro.INI"}}) {
        SCOPED_TRACE(c.what);
        // Folder, library and settings are new in each round, so a place stored by one case cannot
        // be found by the next.
        PathTestFolder program;
        rt::LibraryModule library("VLKT3");
        rt::IniClass programSettings((program.path() / "mavro.INI").string());
        // A null settings object leaves the library with its own file; otherwise it takes over the
        // program's.
        library.beginInit(nullptr, c.initWithProgram ? &programSettings : nullptr);
        if (c.library) registerProcedure("KeptPlaces", [] {}, c.library);

        WindowServices& services = windowServices();
        const WindowServices saved = services;
        services.settings = &programSettings;
        int restoredX = -1;
        // Works on the settings object passed in and not on programSettings, because which object
        // the window manager passes is the very thing tested.
        services.restorePosition = [&](Window&, const std::string& section, rt::IniClass& settings) {
            rt::WindowPlacement placement;
            if (settings.fetchWindow(section, placement)) restoredX = placement.x;
        };
        services.storePosition = [&](Window&, const std::string& section, rt::IniClass& settings) {
            settings.updateWindow(section, {.x = 40, .y = 30, .width = 300, .height = 200});
        };
        // The first opening finds nothing, so restoredX stays -1, and stores x = 40 on closing;
        // the second reads that 40 back.
        for (int opening : {1, 2}) {
            HeadlessHost host;
            host.start([] { WindowManager("KeptPlaces", "Kept Places").Run(); });
            host.close(host.top());
            EXPECT_EQ(restoredX, opening == 1 ? -1 : 40);  // the second opening finds the first one's place
        }
        services = saved;
        // The registration outlives the round, and the case without a library relies on the name
        // being unknown again.
        unregisterProcedure("KeptPlaces");
        // Both files are read, so the width of 300 must be in the expected one and absent from the
        // other, where the empty default comes back.
        for (const char* file : {"vlkt3.INI", "mavro.INI"})
            EXPECT_EQ(rt::getIni("KeptPlaces", "Width", "", (program.path() / file).string()),
                      std::string(file) == c.keptIn ? "300" : "")
                << file;
    }
}

TEST(WindowServices, DialogsAreAnsweredFromTheScript) {
    HeadlessHost host;
    std::optional<std::string> saved, opened, folder;
    // The starting values differ from the scripted answers, so a dialog that was never asked would
    // show up in the checks.
    int chosen = -1;
    bool printer = true;
    // The answers are queued before the procedure runs, and the two file answers are used in
    // order: the first for saving, the second for opening.
    host.answerFile("/data/herd");  // no extension: the default one is added
    host.answerFile(std::nullopt);  // cancelled
    host.answerFolder("/data");
    host.answerPopup(2);
    host.answerPrinter(false);
    host.start([&] {
        WindowManager w("Premiere", "Report Preview");
        w.window.open();
        // The last field is the default extension, which turns the answer "/data/herd" into
        // "/data/herd.csv".
        FileDialogRequest save{FileDialogRequest::Kind::Save, "Select File to Save As", {{"CSV", "*.csv"}}, "", "", "csv"};
        saved = fileDialog(w.window, save);
        opened = fileDialog(w.window, {FileDialogRequest::Kind::Open, "Select the photo", {{"All Files", "*.*"}}, "", "", ""});
        folder = folderDialog(w.window, "Select a folder", "/");
        chosen = popupMenu(w.window, "Excel|Word|PDF");
        printer = printerSetup(w.window, "Select Printer");
        w.window.close();
    });
    EXPECT_EQ(saved, "/data/herd.csv");
    EXPECT_EQ(opened, std::nullopt);
    EXPECT_EQ(folder, "/data");
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(printer);
    // Each request is noted in the order it was made, the cancelled one included.
    EXPECT_EQ(host.asked(), (std::vector<std::string>{"save: Select File to Save As", "open: Select the photo",
                                                      "folder: Select a folder", "popup: Excel|Word|PDF",
                                                      "printer: Select Printer"}));
}
