// The data-set list check. A list that exists but cannot be opened is set
// aside as "JwS90a" and copied record by record into a new list. The old
// file is removed only when every record reached the new list, and the new
// list is created only once the old one has been set aside, so a failed
// step never costs a data set.
#include "shell/CheckDataSetList.h"

#include <cstring>
#include <string>

#include "dictionary/Dictionary.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/storage/KeyedFile.h"
#include "shell/Globals.h"

namespace shell {

void CheckDataSetList() {
    const storage::FileDeclaration& declaration = dict::declarationFor(dict::file::JWS90);
    storage::KeyedFile list(declaration);
    const int opened = list.open(storage::open_mode::readOnly);
    list.close();
    // A missing list is created when the selection opens it; one another
    // program holds is in use, not damaged.
    if (opened == storage::NoError || opened == storage::FileNotFound || opened == storage::AccessDenied) return;

    const std::string listName = list.name();
    const std::string setAside = rt::joinPath(GLO().PROGRAMDIR.clipped(), "JwS90a");
    if (!rt::renameFile(listName + ".tps", setAside + ".tps")) {
        rt::message("Error on Opening JwS90|The list could not be set aside as JwS90a, so it was left as it is.");
        return;
    }
    if (list.create() != storage::NoError ||
        list.open(storage::open_mode::readWrite | storage::open_mode::denyAll) != storage::NoError) {
        rt::message("Error on Opening JwS90|" + std::string(list.errorText()));
        list.close();
        return;
    }

    storage::FileDeclaration oldDeclaration = declaration;
    oldDeclaration.label = "JWS90A";
    oldDeclaration.prefix = "S90A";
    oldDeclaration.physicalName = setAside;
    oldDeclaration.nameVariable = {};
    storage::KeyedFile old(oldDeclaration);
    if (old.open(storage::open_mode::readOnly) != storage::NoError) {
        rt::message("Error on Opening JwS90a|" + std::string(old.errorText()));
        list.close();
        return;
    }

    long lost = 0;
    old.clearRecord();
    old.set(-1);
    while (old.next() == storage::NoError) {
        std::memcpy(list.record(), old.record(), list.recordLength());
        if (list.add() != storage::NoError) ++lost;
    }
    list.close();
    old.close();
    if (lost == 0) {
        rt::removeFile(setAside + ".tps");
    } else {
        rt::message(std::to_string(lost) +
                    " data set(s) could not be copied into the rebuilt list (a number or name used twice).|They "
                    "are kept in JwS90a in the program folder.",
                    "Data Sets", rt::Icon::Exclamation);
    }
}

}  // namespace shell
