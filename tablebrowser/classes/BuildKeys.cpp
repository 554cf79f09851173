// BuildKeys: the window "BUILDKEYWINDOW". The build runs when the window has
// opened, telling the window which key it builds and how far it is.
#include "tablebrowser/classes/BuildKeys.h"

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Message.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROFONTCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Closes the table, reopens it read-write with others denied, and rebuilds its keys while a window
// shows the progress. BuildKeys owns the open and close steps around the build; BuildKeyWindow
// starts the build from its own open event and closes itself when the build returns. The storage
// driver reports back through a callback that is set just for the build. The outcome leaves the
// window in its built member, which BuildKeys reads after Run.
constexpr const char* kProcedure = "BUILDKEYWINDOW";

class BuildKeyWindow : public classlib::WindowManager {
  public:
    BuildKeyWindow(storage::KeyedFile& file, const classlib::FontSpec& font)
        : WindowManager(kProcedure, "Building Keys ..."), file_(file), handed_(font) {
        KeepPosition = false;
        key_ = window.add(ControlType::String, "?KEYSTRING", "Key:");
        progress_ = window.add(ControlType::Progress, "?BUILDPROGRESS");
        stop_ = window.add(ControlType::Button, "?STOPBUTTON", "Stop");
        SetCancelControl(stop_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // A level other than Benign from the base skips the font and goes back to the caller
        // unchanged.
        if (level == Level::Benign) font_.INIT(window, "buildkeys", handed_.name, handed_.size);
        return level;
    }

    Level TakeWindowEvent() override {
        const Level level = WindowManager::TakeWindowEvent();
        // The base handles the event first. The build then runs inside this call, so the level is
        // returned only after the build has ended and CloseWith has been called.
        if (window.event() == classlib::Event::OpenWindow) build();
        return level;
    }

    bool built = false;

  private:
    // A driver that tells no share of the work done moves the bar on by one
    // at each report, round from 99 to 0.
    void progress(int percent) {
        if (percent != 0) {
            window.setProgress(progress_, percent);
        } else {
            ++counter_;
            window.setProgress(progress_, counter_ % 100);
        }
    }

    void build() {
        // The callback captures this, so it must not outlive the window; it is taken off again as
        // soon as build() returns. A report without a key name leaves the last name on show.
        file_.setBuildProgress([this](int percent, std::string_view key) {
            progress(percent);
            if (!key.empty())
                window.setText(key_, classlib::translateText(kProcedure, "Key:") + " " + std::string(key));
        });
        file_.send("FULLBUILD=on");
        window.setBusy(true);
        const int rc = file_.build();
        window.setBusy(false);
        file_.setBuildProgress(nullptr);
        if (rc != storage::NoError) {
            rt::message(saidError(storage::errorText(rc)), said("Build File"), rt::Icon::Exclamation);
        } else {
            window.setProgress(progress_, 100);
            rt::message(said("Build completed"), said("Build"));
            built = true;
        }
        // After an error built is still false, so one flag picks both the response here and the
        // result of BuildKeys.
        CloseWith(built ? classlib::RequestCompleted : classlib::RequestCancelled);
    }

    storage::KeyedFile& file_;
    classlib::FontSpec handed_;
    PROFONTCLASS font_;
    long counter_ = 0;
    int key_ = 0, progress_ = 0, stop_ = 0;
};

}  // namespace

bool BuildKeys(storage::KeyedFile& file, const classlib::FontSpec& font) {
    // An answer other than Yes leaves before the table is closed, so its open state is untouched.
    if (rt::message(
            said("Build keys for file||- This is not supported by all the drivers||- The file requires "
                 "exclusive access|"),
            said("Confirm"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
        return false;
    // Read before close(), as it is needed for the reopening at the end.
    const std::uint8_t mode = file.openMode();
    file.close();
    bool built = false;
    if (const int rc = file.open(storage::open_mode::readWrite | storage::open_mode::denyAll);
        rc != storage::NoError) {
        rt::message(said("%1||The file may be opened by another user or on another thread",
                         {saidError(storage::errorText(rc))}),
                    said("Cannot open exclusively"), rt::Icon::Exclamation);
    } else {
        BuildKeyWindow window(file, font);
        window.Run();
        built = window.built;
        // Ends the exclusive open, so that the table is closed when the open below asks for the
        // earlier mode.
        file.close();
    }
    file.open(mode);
    return built;
}

}  // namespace tablebrowser
