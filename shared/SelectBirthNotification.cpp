// SelectBirthNotification: picks a birth-notification form by its
// description; the form's number comes back with it as a hidden row field.
#include "dictionary/Records.h"
#include "shared/CodePicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectBirthNotification() {
    static const CodePickerDesign design{
        .procedure = "SelectBirthNotification",
        .file = dict::file::ZKN01,
        .title = "Select a Birth Notification",
        .fields = {"CN01:DESCRIPTION", "CN01:BNNUMBER"},
        .format = "160L(2)|M~Birth Notification Description~@s40@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, ""}},
        .closeIcon = "Close.ico",
    };
    runCodePicker(design);
}

}  // namespace shared
