// The inbreeding relation: both grandsires give the one "grandsire" answer,
// as the warnings never told them apart.
#include "shared/Inbreeding.h"

#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Text.h"
#include "shared/StraightWrite.h"

namespace shared {

// The two tests that need only the cow's own record come first; her sire's record is read only
// when they have not settled the answer.
InbreedingRelation inbreedingRelation(const dict::ZTC10Record& cow, std::uint32_t bullNumber,
                                      std::string_view bullCode) {
    // A number of 0 stands for no recorded sire and also for a bull not on file, so without the
    // first test those two would match.
    if (cow.SIRENUMBER != 0 && cow.SIRENUMBER == bullNumber) return InbreedingRelation::Sire;
    const std::string maternalSire = cow.MATERNALSIRECODE.clipped();
    // Both codes are compared without trailing blanks, and a blank maternal sire is ruled out
    // first, or it would match a bull with a blank code.
    if (!maternalSire.empty() && maternalSire == rt::clip(bullCode)) return InbreedingRelation::Grandsire;
    if (cow.SIRENUMBER == 0 || bullNumber == 0) return InbreedingRelation::None;

    dict::FileAccessClass& sires = dict::Access::ZTC10SP();
    if (sires.UseFile() != 0) return InbreedingRelation::None;
    const dict::ZTC10Record saved = dict::C10SP();
    sires.ClearBuffer();
    dict::C10SP().ANIMALNUMBER = cow.SIRENUMBER;
    static const int byNumber = keyIndex("C10SP:ANIMALNUMBERKEY");
    const bool paternal = sires.TryFetch(byNumber) == 0 && dict::C10SP().SIRENUMBER != 0 &&
                          dict::C10SP().SIRENUMBER == bullNumber;
    // Put back whether or not the fetch found her sire.
    dict::C10SP() = saved;
    return paternal ? InbreedingRelation::Grandsire : InbreedingRelation::None;
}

// A language number other than 2 gets the English text.
std::string inbreedingWarning(InbreedingRelation relation, int languageNo) {
    const bool afrikaans = languageNo == 2;
    switch (relation) {
        case InbreedingRelation::Sire:
            return afrikaans ? "Dit is haar PA ..." : "You are breeding her back to her SIRE ...";
        case InbreedingRelation::Grandsire:
            return afrikaans ? "Dit is haar OUPA ..." : "This is her Paternal Sire ...";
        case InbreedingRelation::None:
            break;
    }
    return {};
}

}  // namespace shared
