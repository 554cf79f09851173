// The shared steps of the inspection results (see InspectionResult.h).
#include "inspections/InspectionResult.h"

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/PickByName.h"
#include "platform/runtime/Text.h"
#include "shared/RecordFetch.h"

namespace vlk07 {

namespace {
constexpr const char* kRemarkPicker = "BreedRejections";
constexpr std::size_t kInspectorWidth = 25;
}  // namespace

// Whether the key finds the remark or the user picks it, the record ends up in the ZTB17 buffer,
// and the code is read back from there. After a cancelled pick, `code` is unchanged.
bool takeBreedRemark(const std::string& breed, std::string& code) {
    dict::Access::ZTB17().ClearBuffer();
    dict::B17().BREEDCODE = breed;
    // The code is trimmed and put in capitals for the lookup: "ab " is sought as "AB".
    dict::B17().REJECTIONCODE = rt::upper(rt::clip(code));
    if (!shared::fetchBy(dict::Access::ZTB17(), "B17:KEYBREEDCODEREASON")) {
        // The picker lists the remarks of the breed in the breed buffer.
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = breed;
        shared::fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
        if (!pickByName(kRemarkPicker)) return false;
    }
    code = dict::B17().REJECTIONCODE.clipped();
    return true;
}

// Changes only the record passed in; the caller has to store it. The remark is written whether or
// not the animal passed, so an empty one clears an earlier code.
void recordInspection(dict::ZTC10Record& animal, std::int32_t date, const std::string& inspector, bool passed,
                      std::string_view remark) {
    animal.WASINSPECTED = 1;
    animal.INSPECTEDDATE = date;
    animal.INSPECTEDBY = inspector.substr(0, kInspectorWidth);
    animal.PASSEDINSPECTION = passed ? 1 : 0;
    animal.REJECTIONCODE = remark;
}

}  // namespace vlk07
