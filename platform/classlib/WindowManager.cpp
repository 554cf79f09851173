// The window manager (see WindowManager.h).
#include "platform/classlib/WindowManager.h"

#include <algorithm>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/LibraryModule.h"

namespace classlib {

namespace {
// Runs a procedure's window from start to end: Init takes the request and opens files and window,
// Ask feeds each event through TakeEvent, and Kill undoes it all and hands back the response.
// Requests and responses travel between procedures through the globals in this per-thread slot,
// which Init reads and clears and Kill fills. Components hook into each stage, and the optional
// services add translation, fonts, styling and stored positions. OK, Cancel and Close do not end
// the loop themselves but post events that do.
rt::ThreadSlot<RequestGlobals> requestSlot;
}

RequestGlobals& requestGlobals() { return requestSlot.get(); }

WindowServices& windowServices() {
    static WindowServices services;
    return services;
}

// A procedure that belongs to a library keeps its positions in that library's settings, others in
// the program's. The result may be null, so callers test it.
rt::IniClass* positionSettings(const std::string& procedure) {
    if (rt::LibraryModule* library = rt::LibraryModule::find(libraryOf(procedure))) return library->settings();
    return windowServices().settings;
}

std::string translateText(const std::string& procedure, const std::string& text) {
    const WindowServices& services = windowServices();
    return services.translateText ? services.translateText(procedure, text) : text;
}

// The program's error object is looked up on each call, so one installed later takes over from the
// standard one.
rt::ErrorClass& errorObject() {
    static rt::ErrorClass standard;
    WindowServices& services = windowServices();
    return services.errors ? *services.errors : standard;
}

void procedureNotDefined(const std::string& procedure) {
    // Cleared so that the next procedure to start does not take over a request meant for this one.
    GlobalRequest() = 0;
    errorObject().reportMessage(rt::Msg::ProcedureNotDefined, procedure);
    // The key that asked for the procedure is spent: the caller's window
    // must not act on it again once the message is answered.
    if (const std::vector<Window*> windows = Window::threadWindows(); !windows.empty())
        windows.back()->clearKeyCode();
    GlobalResponse() = RequestCancelled;
}

WindowManager::WindowManager(std::string procedureName, std::string title)
    : window(std::move(title)), ProcedureName(std::move(procedureName)) {}

WindowManager::~WindowManager() = default;

// Kill runs even when Init stopped early, because files may be open by then and the previous
// procedure must be restored. Components then get Kill without Init and must cope with that.
int WindowManager::Run() {
    if (Init() == Level::Benign) Ask();
    Kill();
    return Response;
}

// Calls an update procedure by its number, counted from 1 in the order added: number 2 runs the
// entry at index 1. A window opened only to view, an unknown number, or a procedure that leaves no
// response all count as cancelled.
int WindowManager::Run(int number, int request) {
    if (Request == ViewRecord) return RequestCancelled;
    if (number < 1 || number > static_cast<int>(updateProcedures_.size())) return RequestCancelled;
    GlobalRequest() = request;
    GlobalResponse() = 0;
    updateProcedures_[static_cast<std::size_t>(number - 1)]();
    const int response = GlobalResponse();
    return response ? response : RequestCancelled;
}

void WindowManager::AddUpdateProcedure(std::function<void()> procedure) {
    updateProcedures_.push_back(std::move(procedure));
}

Level WindowManager::Init() {
    WindowServices& services = windowServices();
    if (services.enterProcedure) previousProcedure_ = services.enterProcedure(ProcedureName);
    Request = GlobalRequest();
    OriginalRequest = Request;
    // The request is taken once and cleared, so a procedure started from this window does not
    // inherit it.
    GlobalRequest() = 0;
    GlobalResponse() = 0;
    // Closing a selection list without choosing is a cancel; closing any other window counts as
    // completed.
    CloseResponse = Request == SelectRecord ? RequestCancelled : RequestCompleted;
    OpenFiles();
    // Runs with the files open but before the window is, so a refusal here leaves no window to
    // close.
    if (const Level primed = PrimeUpdate(); primed != Level::Benign) return primed;
    window.open();
    Opened = true;
    if (services.translate) services.translate(window, ProcedureName);
    if (UseFontAdapter && services.fontAdapter && !services.fontAdapterDisabled) {
        services.fontAdapter->SetWindow(window, services.font, false);
        services.fontAdapter->SetListStyles(window);
    }
    if (KeepPosition && services.restorePosition)
        if (rt::IniClass* settings = positionSettings(ProcedureName))
            services.restorePosition(window, ProcedureName, *settings);
    if (StyleKind && services.makeover) {
        services.makeover->SetWindow(window, StyleKind);
        if (SheetControl) {
            // The styling may name another tab than the selected one; a number above 0 is then
            // selected.
            const int tab = services.makeover->SheetColor(window, StyleKind, window[SheetControl].selection, SheetControl);
            if (tab > 0) window.setSelection(SheetControl, tab);
        }
        services.makeover->Refresh(window, StyleKind);
    }
    // Components come last, so they find the window open, translated, styled and placed.
    for (WindowComponent* component : components_) component->Init(*this);
    return Level::Benign;
}

Level WindowManager::Kill() {
    WindowServices& services = windowServices();
    // Taken down in reverse order, so a component may still rely on those added before it.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->Kill(*this);
    CloseFiles();
    if (Opened) {
        // The position is read from the window, so it is stored before the close.
        if (KeepPosition && services.storePosition)
            if (rt::IniClass* settings = positionSettings(ProcedureName))
                services.storePosition(window, ProcedureName, *settings);
        if (UseFontAdapter && services.fontAdapter && !services.fontAdapterDisabled)
            services.fontAdapter->Kill(window);
        window.close();
        Opened = false;
    }
    if (services.leaveProcedure) services.leaveProcedure(previousProcedure_);
    // Written last, because anything called during the shutdown could have changed the global in
    // between.
    GlobalResponse() = Response;
    return Level::Benign;
}

void WindowManager::Ask() {
    while (window.accept()) {
        const Level level = TakeEvent();
        if (level == Level::Fatal) break;
        // CloseWindow ends the loop unless its handling answered Notify, which is how an override
        // or component keeps the window open. Fatal ends it at any event.
        if (window.event() == Event::CloseWindow && level != Level::Notify) break;
    }
}

Level WindowManager::TakeEvent() {
    WindowServices& services = windowServices();
    if (StyleKind && services.makeover) services.makeover->TakeEvent(window, StyleKind);
    if (UseFontAdapter && services.fontAdapter && !services.fontAdapterDisabled)
        services.fontAdapter->TakeEvent(window);
    // Components see an event before the window's own handlers. The first to answer other than
    // Benign ends the handling, and the rest do not see it.
    for (WindowComponent* component : components_) {
        const Level level = component->TakeEvent(*this);
        if (level != Level::Benign) return level;
    }
    const Level level = window.field() ? TakeFieldEvent() : TakeWindowEvent();
    if (window.event() == 1023 && StyleKind && services.makeover) services.makeover->Refresh(window, StyleKind);
    return level;
}

Level WindowManager::TakeFieldEvent() {
    switch (window.event()) {
        case Event::Accepted: return TakeAccepted();
        case Event::Selected: return TakeSelected();
        case Event::NewSelection: {
            const Control& c = window[window.field()];
            if (c.type == ControlType::Sheet && StyleKind && windowServices().makeover) {
                const int tab = windowServices().makeover->SheetColor(window, StyleKind, c.selection, c.id);
                // Corrected before TakeNewSelection, so an override finds the tab that will really
                // show.
                if (tab > 0 && tab != c.selection) window.setSelection(c.id, tab);
            }
            return TakeNewSelection();
        }
        case Event::Rejected: return TakeRejected();
        default: return Level::Benign;
    }
}

Level WindowManager::TakeWindowEvent() {
    switch (window.event()) {
        case Event::CloseWindow: return TakeCloseEvent();
        case Event::Completed: {
            // A select count other than the one PostCompleted noted means a field took the cursor
            // back during the pass, so the OK is dropped. If 4 was noted and it is now 5, the
            // window stays open.
            const bool refused = !acceptingAll_ || window.selectCount() != completionFields_;
            acceptingAll_ = false;
            return refused ? Level::Benign : TakeCompleted();
        }
        default: return Level::Benign;
    }
}

Level WindowManager::TakeAccepted() {
    const int field = window.field();
    // Control number 0 means none, so field 0 must not match an OK, Cancel or Close control that
    // was never set.
    if (!field) return Level::Benign;
    if (field == OkControl) {
        PostCompleted();
        return Level::Benign;
    }
    if (field == CancelControl) {
        CloseWith(RequestCancelled);
        return Level::Benign;
    }
    if (field == CloseControl) {
        CloseWith(CloseResponse);
        return Level::Benign;
    }
    return Level::Benign;
}

Level WindowManager::TakeSelected() { return Level::Benign; }
Level WindowManager::TakeNewSelection() { return Level::Benign; }
Level WindowManager::TakeCloseEvent() { return Level::Benign; }

Level WindowManager::TakeRejected() {
    // A value that does not fit the picture: the cursor goes back to the field.
    window.select(window.field());
    return Level::Notify;
}

Level WindowManager::TakeCompleted() {
    // The values are updated before the close is posted, while the window is still open.
    Update();
    CloseWith(RequestCompleted);
    return Level::Benign;
}

void WindowManager::Reset(bool force) {
    for (WindowComponent* component : components_) component->Reset(*this, force);
    window.display();
}

void WindowManager::Update() {
    window.update();
    for (WindowComponent* component : components_) component->Update(*this);
}

// Only the address is kept, so the component must outlive the manager's use of it, and it must be
// added before Init to be set up.
void WindowManager::AddItem(WindowComponent& component) { components_.push_back(&component); }

void WindowManager::SetOkControl(int id) {
    OkControl = id;
    window.setDefaultButton(id);
}

void WindowManager::SetCancelControl(int id) {
    CancelControl = id;
    window.setCancelButton(id);
}

void WindowManager::SetCloseControl(int id) {
    CloseControl = id;
    // Esc presses the close button only while there is no cancel button. SetCancelControl replaces
    // it, so the two may be called in either order.
    if (!CancelControl) window.setCancelButton(id);
}

// Posts Accepted for every bound field that can be changed, as if the user had gone through them
// all, and Completed after them. TakeWindowEvent then judges the pass.
void WindowManager::PostCompleted() {
    acceptingAll_ = true;
    // Holds the select count at the start of the pass, not a number of fields.
    completionFields_ = window.selectCount();
    for (const Control& c : window.controls()) {
        if (c.hidden || c.disabled || c.readOnly || !c.use.bound()) continue;
        switch (c.type) {
            case ControlType::Entry: case ControlType::Spin: case ControlType::Check: case ControlType::Option:
            case ControlType::DropList: case ControlType::DropCombo: case ControlType::Combo:
                window.post(Event::Accepted, c.id);
                break;
            default: break;
        }
    }
    window.post(Event::Completed);
}

// The response waits in the manager until Kill publishes it; the posted event still goes through
// TakeCloseEvent, which may refuse.
void WindowManager::CloseWith(int response) {
    Response = response;
    window.post(Event::CloseWindow);
}

}  // namespace classlib
