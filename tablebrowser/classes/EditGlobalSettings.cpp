// EditGlobalSettings: "Global Settings". "Configure EIP" works on a copy of
// the edit-in-place values, which only "Save" takes over.
#include "tablebrowser/classes/EditGlobalSettings.h"

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROFONTCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Shows the shared browse settings and, on Save, writes them to the settings set and to the browse
// window's live state. The constructor copies both sources into members bound to the controls, and
// the user's changes stay in those members until save() runs. save() compares them with what was
// loaded, so that the separator, wildcards, filter method and edit mode are stored only when they
// differ. The caller learns the outcome from saved_ and from the two changed flags in the state.
class GlobalSettingsWindow : public classlib::WindowManager {
  public:
    GlobalSettingsWindow(PROATTRIBUTECLASS& settings, GlobalSettingsState& state)
        : WindowManager("GLOBALSETTINGSWINDOW", "Global Settings"), settings_(settings), state_(state) {
        KeepPosition = false;
        // Cut to three characters, as the entry's picture and save() do, so that a longer stored
        // text does not look like a change by the user.
        loadedSeparator_ = settings_.VALUE("CSVSeparator").substr(0, 3);
        loadedWildcards_ = settings_.VALUE("DisableColumns");
        separator_ = loadedSeparator_;
        wildcards_ = loadedWildcards_;
        // Unknown values are brought to one the radio buttons can show: a filter method of 5
        // becomes 1, an edit mode of 7 becomes 1. As the state still holds the old number, save()
        // sees a difference and stores the corrected one.
        filterMethod_ = state_.filterMethod == 2 ? 2 : 1;
        askProcedure_ = state_.askProcedure == 0 ? 0 : 1;
        eip_ = state_.eip;

        window.add(ControlType::Prompt, "?THISCSVSEPARATOR:PROMPT", "List separator for export:");
        const int separator = window.add(ControlType::Entry, "?THISCSVSEPARATOR");
        window[separator].picture = "@s3";
        window.setUse(separator, classlib::UseBinding::of(separator_));
        window.add(ControlType::String, "?SEPARATORHINT", "(Leave blank for default Windows setting)");
        window.add(ControlType::Prompt, "?WILDCARDSTR:PROMPT", "Wildcards to disable columns:");
        const int wildcards = window.add(ControlType::Entry, "?WILDCARDSTR");
        window[wildcards].picture = "@s255";
        window.setUse(wildcards, classlib::UseBinding::of(wildcards_));
        window.add(ControlType::String, "?WILDCARDHINT", "(Delimit with pipe character if more than one)");
        const int method = window.add(ControlType::Option, "?THISFILTERMETHOD", "Filter Method");
        window.setUse(method, classlib::UseBinding::of(filterMethod_));
        window[window.add(ControlType::Radio, "?THISFILTERMETHOD:1", "Filter expressions", method)].value = "1";
        const int qbe = window.add(ControlType::Radio, "?THISFILTERMETHOD:2", "Advanced QBE list filter class", method);
        window[qbe].value = "2";
        const int mode = window.add(ControlType::Option, "?THISASKPROCEDURE", "Edit mode");
        window.setUse(mode, classlib::UseBinding::of(askProcedure_));
        window[window.add(ControlType::Radio, "?THISASKPROCEDURE:1", "Form", mode)].value = "1";
        // The second radio button stands for the value 0, not 2; the value text is what reaches
        // askProcedure_.
        window[window.add(ControlType::Radio, "?THISASKPROCEDURE:2", "Edit-In-Place", mode)].value = "0";
        configure_ = window.add(ControlType::Button, "?CONFIGUREEIPBUTTON", "Configure EIP");
        save_ = window.add(ControlType::Button, "?SAVEBUTTON", "Save");
        cancel_ = window.add(ControlType::Button, "?CANCELBUTTON", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        font_.INIT(window, "GlobalSettings", state_.font.name, state_.font.size);
        // Shown as they are: Save takes back what the window shows.
        window.display();
        // "Configure EIP" is offered only while the edit mode is 0, edit in place.
        window.hide(configure_, askProcedure_ != 0);
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == window.find("?THISASKPROCEDURE")) {
            // The new choice must reach askProcedure_ before the next line tests it, or the button
            // would follow the previous mode.
            window.update(field);
            window.hide(configure_, askProcedure_ != 0);
        }
        if (field == configure_) {
            // Close in that window changes only eip_; the state and the settings get it in save().
            EditEIPSettings(eip_, state_.font);
            return Level::Benign;
        }
        if (field == save_) {
            save();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    bool saved_ = false;

  private:
    void save() {
        window.update();
        const std::string separator = rt::clip(separator_).substr(0, 3);
        // Both sides are clipped, so trailing spaces alone do not count as a change. Emptying a
        // stored ";" does, and stores a blank separator.
        if (separator != rt::clip(loadedSeparator_)) {
            settings_.SET("CSVSeparator", separator);
            // The flag says only that the value changed; the new text itself is in the settings.
            // Neither flag is reset here, so a caller that reuses the state must clear them
            // itself.
            state_.separatorChanged = true;
        }
        if (rt::clip(wildcards_) != rt::clip(loadedWildcards_)) {
            settings_.SET("DisableColumns", rt::clip(wildcards_));
            state_.wildcardsChanged = true;
        }
        if (filterMethod_ != state_.filterMethod) {
            state_.filterMethod = filterMethod_;
            settings_.SET("FilterMethod", std::to_string(filterMethod_));
        }
        if (askProcedure_ != state_.askProcedure) {
            state_.askProcedure = askProcedure_;
            settings_.SET("AskProcedure", std::to_string(askProcedure_));
        }
        // The edit-in-place values are taken over and stored without a comparison, also when the
        // edit mode is the form.
        state_.eip = eip_;
        storeEIPSettings(settings_, eip_);
        // Must come after all the SET calls, as this one call saves the set with everything
        // changed above.
        settings_.SAVE();
        saved_ = true;
        CloseWith(classlib::RequestCompleted);
    }

    PROATTRIBUTECLASS& settings_;
    GlobalSettingsState& state_;
    // The loaded texts are kept beside the edited ones only for the comparison in save().
    std::string loadedSeparator_, loadedWildcards_, separator_, wildcards_;
    std::int32_t filterMethod_ = 1, askProcedure_ = 1;
    EIPSettings eip_;
    PROFONTCLASS font_;
    int configure_ = 0, save_ = 0, cancel_ = 0;
};

}  // namespace

bool EditGlobalSettings(PROATTRIBUTECLASS& settings, GlobalSettingsState& state) {
    GlobalSettingsWindow window(settings, state);
    window.Run();
    return window.saved_;
}

}  // namespace tablebrowser
