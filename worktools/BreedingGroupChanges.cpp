// The inbreeding question and the remembered groups of the breeding-group
// windows.
#include "worktools/BreedingGroupChanges.h"

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/LogicalThread.h"
#include "shared/Globals.h"
#include "shared/Inbreeding.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {
// Each thread has its own map, from a cow's number to the group she was in before her first
// change.
const rt::ThreadSlot<std::map<std::uint32_t, std::string>> groupsBeforeChange;
}  // namespace

bool inbreedingAllowed() {
    dict::FileAccessClass& bulls = dict::Access::ZTC10S();
    // The caller's C10S record is put back only after the relation is worked out, because that
    // reads the sire from this buffer.
    int saved = bulls.SaveBuffer();
    bulls.UseFile();
    bulls.ClearBuffer();
    dict::C10S().ANIMALNUMBER = dict::G11().SIRENUMBER;
    // Without a sire, or when he is not found, the buffer is blanked so that no leftover bull is
    // compared.
    if (dict::G11().SIRENUMBER == 0 || bulls.TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) != 0)
        bulls.ClearBuffer();
    const shared::InbreedingRelation relation = shared::inbreedingRelation(
        dict::C10(), dict::C10S().ANIMALNUMBER, dict::C10S().ANIMALCODE.clippedView());
    bulls.RestoreBuffer(saved);
    if (relation == shared::InbreedingRelation::None) return true;
    std::uint8_t answer = 0;
    Continue(shared::inbreedingWarning(relation, shared::GLO().LANGUAGENO), answer);
    return answer == 1;
}

void rememberGroupBeforeChange(std::uint32_t cow, std::string_view group) {
    // An existing entry is kept: after changes from A to B to C, A is remembered.
    groupsBeforeChange->try_emplace(cow, std::string(group));
}

std::map<std::uint32_t, std::string> takeGroupsBeforeChange() {
    std::map<std::uint32_t, std::string> taken;
    // The swap empties the slot, so a second call returns an empty map.
    taken.swap(*groupsBeforeChange);
    return taken;
}

}  // namespace vlk06
