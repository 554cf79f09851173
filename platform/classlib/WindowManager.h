// The window manager: the frame of every window procedure.
//
// A procedure derives from WindowManager, builds its window and companions
// (lists, toolbar, forms' fields) and calls Run(). Run calls Init; when Init
// answers Benign it runs the event loop (Ask) and then Kill, and leaves the
// response in GlobalResponse. Behaviour lives in the overrides, which run in
// this order for each event: the styling object, the companions (a column
// header sort or a list sees its events first and may end them), then
// TakeFieldEvent (TakeAccepted, TakeSelected, TakeNewSelection) or
// TakeWindowEvent (TakeCloseEvent, TakeCompleted).
//
// Opening order (Init): procedure name set, request copied and the request
// globals cleared, Close response registered, files opened (OpenFiles), window
// opened, translated, font adapter, position restored, styling. Kill reverses
// it; the position is stored only when the window was opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/Window.h"
#include "platform/classlib/WindowEvents.h"

namespace classlib {

class WindowManager;

// A companion of a window (list, toolbar, locator, edit-in-place ...).
class WindowComponent {
public:
    virtual ~WindowComponent() = default;
    // Runs once the window is open.
    virtual void Init(WindowManager&) {}
    // Sees each event before the window's own handling; Notify ends the event there.
    virtual Level TakeEvent(WindowManager&) { return Level::Benign; }
    // Brings what the component shows up to date (force: re-read).
    virtual void Reset(WindowManager&, bool /*force*/) {}
    // Takes the component's state into variables and record buffers.
    virtual void Update(WindowManager&) {}
    // Runs before the window closes, in reverse order of adding.
    virtual void Kill(WindowManager&) {}
};

class WindowManager {
public:
    explicit WindowManager(std::string procedureName, std::string title = {});
    virtual ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Runs the procedure: Init, Ask (when Init was Benign), Kill. Returns the response.
    int Run();
    // The procedure dispatcher: runs update procedure `number` (1-based, see
    // AddUpdateProcedure) with `request` on this thread and returns its
    // response. Refuses (Cancelled, nothing called) when this window was
    // opened for viewing.
    virtual int Run(int number, int request);
    void AddUpdateProcedure(std::function<void()> procedure);

    virtual Level Init();
    virtual Level Kill();
    virtual void Ask();
    virtual Level TakeEvent();
    virtual Level TakeFieldEvent();
    virtual Level TakeWindowEvent();
    virtual Level TakeAccepted();
    virtual Level TakeSelected();
    virtual Level TakeNewSelection();
    virtual Level TakeCloseEvent();
    virtual Level TakeCompleted();
    virtual Level TakeRejected();
    // Brings every companion and control up to date from the variables.
    virtual void Reset(bool force = false);
    // Takes controls and companions into variables and record buffers.
    virtual void Update();
    // Overrides for the files the procedure uses.
    virtual void OpenFiles() {}
    virtual void CloseFiles() {}
    // Runs after the files are open and before the window opens; anything but
    // Benign ends the procedure without showing the window.
    virtual Level PrimeUpdate() { return Level::Benign; }

    void AddItem(WindowComponent& component);
    // Control roles: OK (accepts every field, then Completed), Cancel (response
    // Cancelled), Close (the response registered on opening).
    void SetOkControl(int id);
    void SetCancelControl(int id);
    void SetCloseControl(int id);
    // Accepts every field in tab order, then posts Completed (what OK does).
    void PostCompleted();
    // True while PostCompleted's pass over the fields runs.
    bool AcceptingAll() const { return acceptingAll_; }
    // Ends the window with a response.
    void CloseWith(int response);

    Window window;
    std::string ProcedureName;
    int Request = 0;
    int OriginalRequest = 0;
    int Response = RequestCancelled;
    int CloseResponse = RequestCompleted;
    int StyleKind = 0;         // the styling kind: 1 lists and pickers, 2 forms; 0 no styling
    int SheetControl = 0;      // the sheet the styling colours (its answer picks the tab)
    bool UseFontAdapter = true;
    bool KeepPosition = true;  // store and restore the window's place
    bool Opened = false;
    int OkControl = 0;
    int CancelControl = 0;
    int CloseControl = 0;

protected:
    std::vector<WindowComponent*> components_;

private:
    std::vector<std::function<void()>> updateProcedures_;
    std::string previousProcedure_;
    bool acceptingAll_ = false;
    int completionFields_ = 0;
};

}  // namespace classlib
