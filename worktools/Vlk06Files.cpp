// The data files VLK06 uses, kept as data so a test can hold them against the
// dictionary: the herd files, the bull measurement links, the shared code
// files and every handheld recorder table but PZ_SYS, which it never opens.
#include "worktools/Vlk06Files.h"

#include "dictionary/Vlk01.h"

namespace vlk06 {

namespace {
constexpr std::string_view kFiles[] = {
    // Herd files.
    "ZTA10", "ZTA11", "ZTA30", "ZTA40", "ZTB10", "ZTB11", "ZTB12", "ZTB15", "ZTB16", "ZTB16A", "ZTB17", "ZTB20",
    "ZTB21", "ZTB22", "ZTB91", "ZTB91D", "ZTB91S", "ZTB92", "ZTB92D", "ZTB92S", "ZTC10", "ZTC10A", "ZTC10AI",
    "ZTC10CV", "ZTC10CVS", "ZTC10DAM", "ZTC10S", "ZTC10SP", "ZTC11", "ZTC12", "ZTC13", "ZTC15", "ZTC16", "ZTC20",
    "ZTC30", "ZTC40", "ZTC41", "ZTC50", "ZTC51", "ZTC60", "ZTC90", "ZTE10", "ZTE11", "ZTE20", "ZTG10", "ZTG11",
    "ZTH10", "ZTH20", "ZTL10", "ZTM10", "ZTP10", "ZTP10CV", "ZTP10CVS", "ZTP10DAM", "ZTP10S", "ZTP11", "ZTP50",
    "ZTP51", "ZTP52", "ZTP53", "ZTP60", "ZTP61", "ZTQ00", "ZTQ01", "ZTQ02", "ZTQ03", "ZTQ04", "ZTQ10", "ZTQ11",
    "ZTQ15", "ZTQ16", "ZTQ17", "ZTQMAIN", "ZTR10", "ZTS10", "ZTS11", "ZTS12", "ZTS20", "ZTS20O", "ZTT10", "ZTT11",
    "ZTU10", "ZTU10A", "ZTV10", "ZTV11", "ZTV12", "ZTV13", "ZTV15", "ZTV20", "ZTW50", "ZTWEXP",
    // Bull measurement links.
    "CBC61",
    // Shared code files.
    "ZKS02", "ZKS03", "ZKS05", "ZKS06", "ZKS07", "ZKS08", "ZKS09", "ZKS10", "ZKS13", "ZKS14", "ZKS15", "ZKS16",
    "ZKS21", "ZKS40", "ZKS41", "ZKS50", "ZKS60", "ZKS70", "ZKS80",
    // Handheld recorder tables.
    "PZ_AILMENT", "PZ_BGCODES", "PZ_BREEDCODES", "PZ_COLORCODES", "PZ_ECLASS", "PZ_EOCCODES", "PZ_EVENT",
    "PZ_EYECODES", "PZ_FEEDINGSTATUSCODES", "PZ_HEAT", "PZ_HERDCODES", "PZ_HORNCODES", "PZ_ID", "PZ_PATTENCODES",
    "PZ_PERS_LIST", "PZ_REARSTATUSCODES", "PZ_STATUSCODES", "PZ_TREATMENT", "PZ_UNRELIABLE", "PZ_WEIGHTS",
    "PZ_WIACODES",
};
}  // namespace

std::span<const std::string_view> libraryFiles() {
    return kFiles;
}

void setErrorsOfLibraryFiles(rt::ErrorClass* errors) {
    dict::setErrorsOfFiles(kFiles, "VLK06", errors);
}

}  // namespace vlk06
