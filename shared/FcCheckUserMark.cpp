// FCCHECKUSERMARK: before work on an animal, a warning for each of its two
// user marks that means the animal is out (a fatal mark). When the user-mark
// file cannot be opened the user is told and no mark is looked up: a look-up
// would open the file behind the error's back.
#include <string>

#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Message.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"

namespace shared {

namespace {

std::string clip(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Whether the mark is fatal; shows its warning when it is.
bool warnWhenFatal(const rt::FixedString<2>& mark, bool withDescription) {
    if (mark.blank()) return false;
    dict::FileAccessClass& marks = dict::Access::ZTU10();
    static const int byMark = keyIndex("U10:USERMARKKEY");
    dict::U10().USERMARK = mark;
    if (marks.TryFetch(byMark) != 0 || dict::U10().THISISFATAL == 0) return false;
    const bool af = shared::GLO().LANGUAGENO == 2;
    std::string text = std::string(af ? "Hierdie dier is op die AMBULAANS lys ...|Gebruikers Merk "
                                      : "This animal is on the AMBULANCE list ...|User Code ") +
                       mark.str();
    if (withDescription) text += "  " + dict::U10().DESCRIPTION.str();
    rt::message(clip(text), af ? "Waarskuwing! Dier gemerk met FATAAL" : "Warning! Animal marked with FATAL",
                rt::Icon::Information);
    return true;
}

}  // namespace

std::uint8_t FCCHECKUSERMARK() {
    dict::FileAccessClass& marks = dict::Access::ZTU10();
    if (marks.Open() != 0) {
        const std::string error = marks.File() ? std::string(marks.File()->errorText()) : std::string();
        rt::message("Error opening User Mark file ...|" + error);
        return 0;
    }
    const rt::FixedString<2> first = dict::C10().USERMARKCODE1;
    const rt::FixedString<2> second = dict::C10().USERMARKCODE2;
    std::uint8_t warned = 0;
    if (warnWhenFatal(first, true)) warned = 1;
    if (warnWhenFatal(second, false)) warned = 1;
    marks.Close();
    return warned;
}

}  // namespace shared
