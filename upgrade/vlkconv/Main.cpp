// Main: the frame "Orvane File Integrity Checker". All its work is done in
// its opening step, before the window shows: the folders and the data
// version, the file-name variables, every data file opened (the upgrade
// component converts older ones at the first open), the old-set corrections
// when the set needs them; then it closes itself. It takes no input and
// gives no success message; a progress bar and a status line show the file
// being converted and the correction being made.
#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shared/ControlFiles.h"
#include "shared/Globals.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/Corrections.h"
#include "upgrade/vlkconv/VlkConv.h"

namespace vlkconv {

namespace {

using classlib::ControlType;
using classlib::Level;
using upgrade::say;

// Opened through their relation managers (the three marked also open their
// related files), then through their access managers' use operation.
constexpr struct {
    int file;
    bool related;
} relateOpened[] = {
    {dict::file::ZTA10, true},    {dict::file::ZTA40, false}, {dict::file::ZTB90, false},
    {dict::file::ZTB91, false},   {dict::file::ZTB92, false}, {dict::file::ZTE20, false},
    {dict::file::ZTF055, false},  {dict::file::ZTH20, false}, {dict::file::ZTQ10, true},
    {dict::file::ZTQ15, true},    {dict::file::ZTQ17, false}, {dict::file::ZTQMAIN, false},
    {dict::file::ZTS01, false},   {dict::file::ZTW50, false}, {dict::file::ZTW51, false},
    {dict::file::DBBIRTH, false}, {dict::file::DBMONTH, false},
};
constexpr int usedFiles[] = {
    dict::file::ZTB10, dict::file::ZTB11, dict::file::ZTC10, dict::file::ZTC40, dict::file::ZTC41,
    dict::file::ZTC20, dict::file::ZTC90, dict::file::ZTE10, dict::file::ZTE11, dict::file::ZTG10,
    dict::file::ZTH10, dict::file::ZTL10, dict::file::ZTS10, dict::file::ZTS11, dict::file::ZTS20,
    dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTV12, dict::file::ZTV13, dict::file::ZTC15,
    dict::file::ZTC16, dict::file::ZTM10, dict::file::ZTA11, dict::file::ZTV15, dict::file::ZTV20,
    dict::file::ZTC13, dict::file::ZTC30, dict::file::ZTU10, dict::file::ZTS12, dict::file::ZTC50,
    dict::file::ZTC51, dict::file::ZTG11, dict::file::ZTP10, dict::file::ZTR10, dict::file::ZTP11,
    dict::file::ZTA30, dict::file::ZTB12, dict::file::ZTP50, dict::file::ZTP51, dict::file::ZTP52,
    dict::file::ZTP53, dict::file::ZTC11, dict::file::ZTP60, dict::file::ZTP61, dict::file::ZTB15,
    dict::file::ZTB16, dict::file::ZTQ11, dict::file::ZTQ16, dict::file::ZTB17, dict::file::ZTT10,
    dict::file::ZTT11, dict::file::ZTB20, dict::file::ZTC12, dict::file::ZTB21, dict::file::ZTB22,
    dict::file::ZTC60, dict::file::ZTB16A,
};

class MainFrame;
MainFrame* showing = nullptr;

class MainFrame : public classlib::WindowManager {
  public:
    MainFrame() : WindowManager("Main", "Orvane File Integrity Checker") {
        status_ = window.add(ControlType::String, "?Status");
        progress_ = window.add(ControlType::Progress, "?Progress");
        window.setRange(progress_, 0, 100);
    }

    Level Init() override {
        showing = this;
        upgrade::setProgressListener([](const upgrade::Progress& p) {
            if (!showing) return;
            showing->window.setText(showing->status_, say("Converting ", "Skakel om ") + p.file + " (" +
                                                          std::to_string(p.done) + say(" of ", " van ") +
                                                          std::to_string(p.total) + ")");
            showing->window.setProgress(showing->progress_, p.total ? p.done * 100 / p.total : 100);
        });
        // B1 to B3: one default for the program folder, the current folder.
        const std::string here = rt::fromUtf8(rt::currentFolder().string());
        programFolder_ = rt::clip(rt::getIni("Specs", "Path", here, rt::joinPath(here, "Tworx.Ini")));
        dataFolder_ = rt::clip(rt::getIni("USER", "Datadrive", here, rt::joinPath(programFolder_, "Tworx.Ini")));
        // B4: the variable-named files. The related files of the first opens
        // include the program folder's code tables, so every name is set as
        // the main program sets them, then the ones this frame names itself.
        shared::GLO().PROGRAMDIR = programFolder_;
        shared::GLO().DATADIR = dataFolder_;
        shared::SETCONTROLFILES();
        setName("W50", dataFolder_, "ZtW50");
        setName("W51", dataFolder_, "ZtW51");
        setName("GLO:SYS90", programFolder_, "JwS90");
        setName("GLO:CS02", programFolder_, "ZkS02");
        setName("GLO:CS03", programFolder_, "ZkS03");
        setName("GLO:CS05", programFolder_, "ZkS05");
        // This thread's managers were built before the work files had a
        // folder; built again, they take their per-thread copies' names now.
        for (int file : {dict::file::ZTW50, dict::file::ZTW51}) {
            dict::relate(file).Kill();
            dict::relate(file).Init();
        }

        // B5 with the window's own opening.
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;

        // B6, B7: every open first asks the component, whose first call
        // converts what is older; any failure ends the program with nothing changed.
        for (const auto& r : relateOpened) {
            if (!mayOpen(r.file)) return Level::Fatal;
            dict::FileRelateClass& relate = dict::relate(r.file);
            relate.SetOpenRelated(r.related);
            relate.Open();
        }
        for (int file : usedFiles) {
            if (!mayOpen(file)) return Level::Fatal;
            dict::access(file).UseFile();
        }
        filesOpened_ = true;

        // B8: once per data set, as the upgrade record says.
        if (upgrade::unitResult().correctionsPending) {
            window.setText(status_, say("Correcting the data of an older release", "Korrigeer die data van 'n ouer weergawe"));
            std::string reason;
            if (!upgrade::runCorrections(rt::currentFolder(), reason)) {
                end(upgrade::kCorrections, say("Data Upgrade", "Data-opgradering"),
                    say("The corrections of the older data could not be made: ",
                        "Die regstellings van die ouer data kon nie gemaak word nie: ") +
                        reason + say(". Nothing was changed.", ". Niks is verander nie."));
                return Level::Fatal;
            }
        }
        window.setProgress(progress_, 100);
        // B9, B10: the window opens and closes at once.
        window.post(classlib::Event::CloseWindow);
        return level;
    }

    Level Kill() override {
        if (filesOpened_)
            for (const auto& r : relateOpened) dict::relate(r.file).Close();
        upgrade::setProgressListener(nullptr);
        showing = nullptr;
        return WindowManager::Kill();
    }

  private:
    void setName(std::string_view variable, const std::string& folder, std::string_view name) {
        if (rt::FixedString<128>* value = dict::findNameVariable(variable)) *value = rt::joinPath(folder, name);
    }

    bool mayOpen(int file) {
        const int rc = upgrade::ds_FileOpen(file, dict::fileAt(file).declaration->openMode);
        if (rc == 0 || rc == 52) return true;
        const upgrade::UnitResult& unit = upgrade::unitResult();
        end(rc, unit.title, unit.message);
        return false;
    }

    // A failure that ends the program: shown (on standard error too without
    // a screen), then the exit code.
    void end(int code, const std::string& title, const std::string& text) {
        rt::message(text + std::string(rt::kFatalSuffix), title, rt::Icon::Hand, rt::ButtonOk, rt::ButtonOk);
        exitCode() = code;
    }

    std::string programFolder_, dataFolder_;
    int status_ = 0, progress_ = 0;
    bool filesOpened_ = false;
};

}  // namespace

void Main() {
    MainFrame frame;
    frame.Run();
}

}  // namespace vlkconv
