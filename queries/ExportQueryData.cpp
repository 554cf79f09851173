// The dialog "Export Query Data to CSV": asks for the file's name and has
// WriteExportData write the thread's query result to it.
//
// The name is a plain name of 1 to 8 characters (".Csv" is added), so the
// file always lies in the data set's folder; an existing file of that name is
// replaced only after the user said Yes.
#include <filesystem>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "queries/Queries.h"
#include "queries/QueryExportFile.h"
#include "shared/Globals.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

class ExportQueryDataWindow : public classlib::WindowManager {
  public:
    ExportQueryDataWindow() : WindowManager("ExportQueryData", "Export Query Data to CSV") {
        StyleKind = 2;
        window.add(ControlType::Prompt, "?LOC:EXPORTFILE:Prompt", "&Export File name .:");
        name_ = window.add(ControlType::Entry, "?LOC:EXPORTFILE");
        window.setUse(name_, classlib::UseBinding::of(fileName_));
        window[name_].picture = "@s8";
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window[ok_].icon = "Ok.ico";
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window[cancel_].icon = "Cancel.ico";
        SetCancelControl(cancel_);
    }
    void OpenFiles() override {
        dict::Relate::ZTQ10().Open();
        dict::Relate::ZTQMAIN().Open();
        dict::Access::ZTQ11().UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTQMAIN().Close();
        dict::Relate::ZTQ10().Close();
    }
    Level TakeAccepted() override {
        if (window.field() == ok_) {
            Update();
            if (exportTo(rt::clip(fileName_))) CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // False while the dialog stays (a name refused, or not to be replaced).
    bool exportTo(const std::string& name) {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        if (!plainExportName(name)) {
            rt::message(afrikaans ? "Die l\xEA" "ernaam mag net 'n gewone naam van hoogstens 8 karakters wees."
                                  : "The file name may hold only a plain name of up to 8 characters.");
            window.select(name_);
            return false;
        }
        const std::string file = name + ".Csv";
        if (std::filesystem::exists(rt::findWithoutCase(rt::currentFolder() / file))) {
            const unsigned answer =
                rt::message(afrikaans ? "Die l\xEA" "er " + file + " bestaan reeds. Vervang dit?"
                                      : "The file " + file + " already exists. Replace it?",
                            {}, rt::Icon::Question, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo);
            if (answer != rt::ButtonYes) return false;
        }
        // Set and used at once: no other thread runs in between.
        dict::GLO::EXPORT = file;
        WriteExportData();
        return true;
    }

    std::string fileName_;
    int name_ = 0, ok_ = 0, cancel_ = 0;
};

}  // namespace

void ExportQueryData() {
    ExportQueryDataWindow window;
    window.Run();
}

}  // namespace vlk06
