// FCCHECKUSERMARK: before work on an animal, a warning for each of its two
// user marks that means the animal is out (a fatal mark). When the user-mark
// file cannot be opened the user is told and no mark is looked up: a look-up
// would open the file behind the error's back. The file is tried quietly
// first, because its manager opens it only at the first look-up and ends the
// program over a file it cannot open.
#include <optional>
#include <string>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Message.h"
#include "platform/storage/KeyedFile.h"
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

// Why the user-mark file cannot be opened, or nothing. A missing file is no
// problem: its manager creates it.
std::optional<std::string> openProblem() {
    storage::KeyedFile probe(dict::declarationFor(dict::file::ZTU10));
    const int result = probe.open(storage::open_mode::readOnly | storage::open_mode::denyNone);
    if (result == storage::NoError) probe.close();
    if (result == storage::NoError || result == storage::FileNotFound) return std::nullopt;
    return std::string(probe.errorText());
}

}  // namespace

std::uint8_t FCCHECKUSERMARK() {
    dict::FileAccessClass& marks = dict::Access::ZTU10();
    std::optional<std::string> problem = openProblem();
    if (!problem && marks.Open() != 0)
        problem = marks.File() ? std::string(marks.File()->errorText()) : std::string();
    if (problem) {
        rt::message("Error opening User Mark file ...|" + *problem);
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
