// The services a window uses on opening and closing are called in the
// opening order, and dialogs are host services answered from the script.
#include <gtest/gtest.h>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"

using namespace classlib;

namespace {

struct Recorder : Makeover, FontAdapter {
    std::vector<std::string>& log;
    explicit Recorder(std::vector<std::string>& l) : log(l) {}
    void SetWindow(Window&, int kind) override { log.push_back("style " + std::to_string(kind)); }
    int SheetColor(Window&, int, int tab, int) override {
        log.push_back("sheet " + std::to_string(tab));
        return 2;
    }
    void Refresh(Window&, int) override { log.push_back("refresh"); }
    void TakeEvent(Window& w, int) override {
        if (w.event() == 1023) log.push_back("style event");
    }
    void SetWindow(Window&, const FontSpec& font, bool) override { log.push_back("font " + font.name); }
    void SetListStyles(Window&) override { log.push_back("list styles"); }
    void Kill(Window&) override { log.push_back("font kill"); }
};

struct Logged : WindowManager {
    std::vector<std::string>& log;
    explicit Logged(std::vector<std::string>& l) : WindowManager("Colours", "Animal Colour Files"), log(l) {
        SheetControl = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "&Code", SheetControl);
        window.add(ControlType::Tab, "?Tab:2", "&Description", SheetControl);
        StyleKind = 1;
    }
    void OpenFiles() override { log.push_back("open files"); }
    void CloseFiles() override { log.push_back("close files"); }
    Level TakeWindowEvent() override {
        if (window.event() == 1023) log.push_back("own handling");
        return WindowManager::TakeWindowEvent();
    }
};

}  // namespace

TEST(WindowServices, OpeningAndClosingFollowTheOrder) {
    std::vector<std::string> log;
    Recorder recorder(log);
    WindowServices& services = windowServices();
    const WindowServices saved = services;
    services.enterProcedure = [&](const std::string& name) {
        log.push_back("enter " + name);
        return std::string("Main");
    };
    services.leaveProcedure = [&](const std::string& previous) { log.push_back("leave to " + previous); };
    services.translate = [&](Window&, const std::string& name) { log.push_back("translate " + name); };
    services.restorePosition = [&](Window&, const std::string& section) { log.push_back("restore " + section); };
    services.storePosition = [&](Window&, const std::string& section) { log.push_back("store " + section); };
    services.makeover = &recorder;
    services.fontAdapter = &recorder;
    services.font.name = "Ms Sans Serif";
    {
        HeadlessHost host;
        int tab = 0;
        host.start([&] {
            Logged w(log);
            w.Run();
            tab = w.window[w.SheetControl].selection;
        });
        Window& w = host.top();
        EXPECT_EQ(w[w.find("?CurrentTab")].selection, 2);  // the styling picked the tab
        w.post(1023);
        host.settle();
        host.close(w);
        EXPECT_EQ(tab, 2);
    }
    services = saved;
    EXPECT_EQ(log, (std::vector<std::string>{"enter Colours", "open files", "translate Colours", "font Ms Sans Serif",
                                             "list styles", "restore Colours", "style 1", "sheet 1", "refresh",
                                             "style event", "own handling", "refresh", "close files",
                                             "store Colours", "font kill", "leave to Main"}));
}

TEST(WindowServices, DialogsAreAnsweredFromTheScript) {
    HeadlessHost host;
    std::optional<std::string> saved, opened, folder;
    int chosen = -1;
    bool printer = true;
    host.answerFile("/data/herd");  // no extension: the default one is added
    host.answerFile(std::nullopt);  // cancelled
    host.answerFolder("/data");
    host.answerPopup(2);
    host.answerPrinter(false);
    host.start([&] {
        WindowManager w("Premiere", "Report Preview");
        w.window.open();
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
    EXPECT_EQ(host.asked(), (std::vector<std::string>{"save: Select File to Save As", "open: Select the photo",
                                                      "folder: Select a folder", "popup: Excel|Word|PDF",
                                                      "printer: Select Printer"}));
}
