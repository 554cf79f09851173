// The edit-in-place settings read from the set "browse", stored back, and
// handed to a browse list.
#include <cstdlib>
#include <string>

#include "platform/runtime/Text.h"
#include "tablebrowser/classes/EditEIPSettings.h"

namespace tablebrowser {

namespace {

namespace action = classlib::eip_action;

// Turns the stored texts of the edit-in-place settings into checked numbers, and back into texts.
// Reading goes through number, which gives the fallback for text that is not numeric or has a
// decimal point, and then through actionByte or oneOf, which limit the value to what the windows
// and the browse list know.
int number(const PROATTRIBUTECLASS& settings, const char* name, int fallback) {
    const std::string text = rt::trim(settings.VALUE(name));
    if (!rt::isNumeric(text) || text.find('.') != std::string::npos) return fallback;
    return std::atoi(text.c_str());
}

int actionByte(const PROATTRIBUTECLASS& settings, const char* name, int fallback, bool arrow) {
    const int stored = number(settings, name, fallback);
    // "300" and "-1" are numeric but no byte, so they give the whole fallback.
    if (stored < 0 || stored > 255) return fallback;
    int save = stored & action::SaveMask;
    // A mix of save bits matches none of the three actions and becomes 0, while the flags beside
    // it are kept.
    if (save != action::SaveAlways && save != action::SaveNever && save != action::SavePrompted) save = 0;
    return save | (stored & action::RemainEditing) | (arrow ? stored & action::RetainColumn : 0);
}

int oneOf(int value, std::initializer_list<int> allowed, int fallback) {
    for (int a : allowed)
        if (value == a) return value;
    return fallback;
}

}  // namespace

EIPSettings readEIPSettings(const PROATTRIBUTECLASS& settings) {
    EIPSettings values;
    values.tabAction = actionByte(settings, "TabAction", 0, false);
    values.enterAction = actionByte(settings, "EnterAction", 0, false);
    values.arrowAction = actionByte(settings, "ArrowAction", 24, true);
    // Focus loss has no editing flags, so only the save action stays.
    values.focusLossAction = actionByte(settings, "FocusLossAction", 0, false) & action::SaveMask;
    values.eipInsert = oneOf(number(settings, "EIPInsert", 0), {9, 0, 10}, 0);
    // A stored 3, for example, gives 1.
    values.deleteAction = oneOf(number(settings, "DeleteAction", 1), {1, 4, 2}, 1);
    return values;
}

void storeEIPSettings(PROATTRIBUTECLASS& settings, const EIPSettings& values) {
    settings.SET("ArrowAction", std::to_string(values.arrowAction));
    settings.SET("DeleteAction", std::to_string(values.deleteAction));
    settings.SET("EnterAction", std::to_string(values.enterAction));
    settings.SET("FocusLossAction", std::to_string(values.focusLossAction));
    settings.SET("TabAction", std::to_string(values.tabAction));
    settings.SET("EIPInsert", std::to_string(values.eipInsert));
}

// The insertion point and the delete action are not handed over here.
void applyEIPSettings(classlib::BrowseEditActions& actions, const EIPSettings& values) {
    actions.tab = values.tabAction;
    actions.enter = values.enterAction;
    actions.arrow = values.arrowAction;
    actions.focusLoss = values.focusLossAction;
}

}  // namespace tablebrowser
