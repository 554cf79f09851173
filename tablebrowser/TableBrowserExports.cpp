// The table browser's procedure in the registry: the frame's Utilities item
// "Browse Any Table" starts it on a thread of its own.
#include "tablebrowser/TableBrowserExports.h"

#include "platform/classlib/Procedures.h"
#include "tablebrowser/tool/CheckPassword.h"

namespace tablebrowser {

void registerExports() {
    classlib::registerProcedure("CheckPassword", CheckPassword, "VLK01");
}

}  // namespace tablebrowser
