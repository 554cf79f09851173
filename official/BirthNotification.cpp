// The texts of the birth notifications' work rows (see BirthNotification.h).
#include "official/BirthNotification.h"

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

// Turns record fields and calf records into the short texts of a work row. The name and sort
// functions work only on their arguments, while the twin lookup moves through ZTC16 and changes
// its buffer. With prefix "AB", "AB Bella" gives "Bella" but "ABBA" stays whole.
std::string nameWithoutPrefix(std::string_view name, std::string_view herdPrefix) {
    const std::string prefix = rt::clip(herdPrefix);
    const std::string whole = rt::clip(name);
    if (prefix.empty() || whole.size() <= prefix.size() || whole.compare(0, prefix.size(), prefix) != 0 ||
        whole[prefix.size()] != ' ')
        return whole;
    return whole.substr(prefix.size() + 1);
}

std::string birthSortField(std::uint16_t form, const dict::ZTW50Record& row, const dict::ZTC10Record& calf) {
    // view() keeps the padding, so the part after the herd code starts at the same position in
    // every key.
    const std::string herd(row.HERDCODE.view());
    switch (form) {
        case 4: return herd + std::string(row.REGISTRATIONNUMBER.view());
        case 8: return herd + std::to_string(row.ANIMALNUMBER);
        // Zero padding makes text order follow number order: 12 becomes "0012" and sorts before
        // "0100".
        default: return herd + std::string(calf.YEARLETTER.view()) + rt::format(calf.SEQUENCENUMBER, "@n04");
    }
}

std::string twinPartnerSex(std::uint32_t calving, std::string_view calfCode) {
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    const dict::ZTC16Record& calf = dict::C16();
    calves.ClearBuffer();
    dict::C16().CALVINGNUMBER = calving;
    const int byCalving = shared::keyIndex("C16:CALVINGNUMBERKEY");
    // Only the calving's own calves are read, not a batch beyond them.
    if (calves.SetOrderFromBuffer(byCalving) == 0) calves.File()->setRange(byCalving, 1);
    int count = 0;
    std::string firstCode, firstSex, lastCode, lastSex;
    // The number test also ends the loop at another calving when no range was set.
    while (calves.TryNext() == 0 && calf.CALVINGNUMBER == calving) {
        (++count == 1 ? firstCode : lastCode) = calf.CALFCODE.clipped();
        (count == 1 ? firstSex : lastSex) = std::to_string(calf.SEX).substr(0, 1);
    }
    const std::string code = rt::clip(calfCode);
    // With three calves the middle one matches neither code and gets a blank.
    if (count > 1 && code == lastCode) return firstSex;
    if (count > 1 && code == firstCode) return lastSex;
    return {};
}

}  // namespace vlk3b
