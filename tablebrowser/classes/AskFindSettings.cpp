// AskFindSettings: the window "FINDWINDOW" ("Find and Replace") over one
// column's search. Both entries show the column's picture, so a value is typed
// as the list shows it and kept as the field holds it (a date as its day
// number), which is what the search compares.
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/FindReplace.h"
#include "tablebrowser/classes/PROFONTCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Lets the user edit one column's search settings and writes them back only when the find button
// is accepted. The constructor copies the settings into members bound to the controls, Init shows
// them, and TakeAccepted sends a click either to showMode or to accept, which stores the members
// and closes the window. AskFindSettings runs the window and reports whether accept was reached;
// after a cancel the caller's settings are unchanged. The constant names the window and is also
// the key its button texts are translated under.
constexpr const char* kProcedure = "FINDWINDOW";

class FindWindow : public classlib::WindowManager {
  public:
    FindWindow(ColumnSettings& settings, const FindColumn& column)
        : WindowManager(kProcedure, "Find and Replace"), settings_(settings), column_(column) {
        KeepPosition = false;
        findString_ = settings.colfindstring;
        replaceString_ = settings.colreplacestring;
        replace_ = settings.colreplace ? 1 : 0;
        // A stored type outside the known range falls back to FindWhole, so the window starts with
        // a usable choice.
        const bool known = settings.colfindtype >= FindWhole && settings.colfindtype <= FindWildcard;
        findType_ = known ? settings.colfindtype : static_cast<std::uint8_t>(FindWhole);
        findCase_ = settings.colfindcase ? 1 : 0;
        const int name = window.add(ControlType::String, "?FIELDNAME");
        window[name].text = column.fieldName;
        window.add(ControlType::Prompt, "?THISFINDSTRING:PROMPT", "Find:");
        const int find = window.add(ControlType::Entry, "?THISFINDSTRING");
        // A column without a picture gets 64 characters, the same length that accept keeps.
        window[find].picture = column.picture.empty() ? "@s64" : column.picture;
        window.setUse(find, classlib::UseBinding::of(findString_));
        replaceCheck_ = window.add(ControlType::Check, "?THISREPLACE", "Replace with:");
        window.setUse(replaceCheck_, classlib::UseBinding::of(replace_));
        replaceEntry_ = window.add(ControlType::Entry, "?THISREPLACESTRING");
        window[replaceEntry_].picture = window[find].picture;
        window.setUse(replaceEntry_, classlib::UseBinding::of(replaceString_));
        const int type = window.add(ControlType::Option, "?THISFINDTYPE");
        window.setUse(type, classlib::UseBinding::of(findType_));
        // The option's variable findType_ takes the value of the chosen radio, so "Match anywhere
        // in column" gives 2. These values must stay in step with the range FindWhole to
        // FindWildcard checked above.
        for (const auto& [text, value] : {std::pair{"Match w&hole column", "1"},
                                          {"Match anywhere &in column", "2"},
                                          {"Match wi&ldcards", "3"}}) {
            const int radio =
                window.add(ControlType::Radio, std::string("?THISFINDTYPE:") + value, text, type);
            window[radio].value = value;
        }
        const int findCase = window.add(ControlType::Check, "?THISFINDCASE", "Case &sensitive");
        window.setUse(findCase, classlib::UseBinding::of(findCase_));
        findButton_ = window.add(ControlType::Button, "?FINDBUTTON", "&Find");
        window.setDefaultButton(findButton_);
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // Any other level goes straight back to the caller, before the font or the display is
        // touched.
        if (level != Level::Benign) return level;
        font_.INIT(window, "Find", column_.font.name, column_.font.size);
        window.display();  // the column's last search
        // No click on the check box has happened yet, so the stored replace flag has to set the
        // entry and the button caption here.
        showMode();
        return level;
    }

    // Handles the replace check box and the find button; everything else, Cancel included, goes to
    // the base class. showMode reads replace_, so the binding must already hold the box's new
    // state when this runs.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == replaceCheck_) {
            showMode();
            return Level::Benign;
        }
        if (field == findButton_) {
            accept();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    // Becomes true only in accept, so it stays false after a cancel or a failed Init.
    bool found = false;

  private:
    // The replacement shows only in replace mode, and the button says which.
    void showMode() {
        window.hide(replaceEntry_, replace_ == 0);
        // The caption changes while the window is in use, so it is translated again at each
        // switch.
        window.setText(findButton_, classlib::translateText(kProcedure, replace_ ? "&Replace" : "&Find"));
    }

    // Stores the edited copies and closes. In replace mode it first warns when the column is part
    // of the sort order; the warning only informs, and the settings are stored whatever follows.
    void accept() {
        if (replace_) {
            const std::string label = rt::lower(rt::clip(column_.label));
            const std::string order = rt::clip(column_.sortOrder);
            // Both sides are lowercased, so label "Name" is found in order "+NAME". An empty label
            // is skipped because an empty string would be found in every order.
            if (!label.empty() && rt::lower(order).find(label) != std::string::npos)
                rt::message(said("%1 is part of the sort order:||%2||Changing this column will change the "
                                 "browse sequence",
                                 {rt::clip(column_.label), order}),
                            said("Warning"), rt::Icon::Exclamation);
        }
        settings_.colreplace = replace_;
        settings_.colfindtype = findType_;
        settings_.colfindcase = findCase_;
        // Cuts to 64 characters first and clips afterwards, so blanks left at the end by the cut
        // go too; a text of 70 characters loses its last 6.
        settings_.colfindstring =
            rt::clip(findString_.substr(0, std::min<std::size_t>(findString_.size(), 64)));
        settings_.colreplacestring =
            rt::clip(replaceString_.substr(0, std::min<std::size_t>(replaceString_.size(), 64)));
        found = true;
        CloseWith(classlib::RequestCompleted);
    }

    // Both references belong to the caller and must outlive the window; accept writes through the
    // first and reads the label and sort order from the second.
    ColumnSettings& settings_;
    const FindColumn& column_;
    PROFONTCLASS font_;
    std::string findString_, replaceString_;
    std::uint8_t replace_ = 0, findType_ = FindWhole, findCase_ = 0;
    int replaceCheck_ = 0, replaceEntry_ = 0, findButton_ = 0, cancel_ = 0;
};

}  // namespace

// On true, the settings already hold the new search; the window itself searches nothing, so that
// is left to the caller.
bool AskFindSettings(ColumnSettings& settings, const FindColumn& column) {
    FindWindow window(settings, column);
    window.Run();
    return window.found;
}

}  // namespace tablebrowser
