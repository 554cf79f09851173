// The data files VLKS1 uses, kept as data so a test can hold them against the
// dictionary.
#include "lookups/Vlks1Files.h"

#include "dictionary/Vlk01.h"

namespace vlks1 {

namespace {
// Keeps the names of the data files in one constant array, from which both functions below work.
// The list handed out and the list whose error object is set are therefore the same.
constexpr std::string_view kFiles[] = {
    "ZTC60", "CBC61",  "ZKS07",  "ZTA30",  "ZKS08",   "ZTB16A",  "ZKS10",   "ZTB21", "ZTB22", "ZTB17",
    "ZTB20", "ZKS02",  "ZTC12",  "ZTB15",  "ZTB16",   "ZTB12",   "ZKS05",   "ZTC11", "ZKS03", "ZKS06",
    "ZKS13", "ZTB11",  "ZTA11",  "ZTC50",  "ZTC51",   "ZTM10",   "ZTG11",   "ZTB10", "ZTP10", "ZTP60",
    "ZTP52", "ZTP51",  "ZTP53",  "ZTP61",  "ZTP11",   "ZTR10",   "ZTC15",   "ZTL10", "ZTC40", "ZTC13",
    "ZTC41", "ZTC16",  "ZTT10",  "ZTT11",  "ZTA10",   "ZTC20",   "ZTC30",   "ZTS12", "ZTC90", "ZTE11",
    "ZTG10", "ZTS20",  "ZTE10",  "ZTV10",  "ZTS10",   "ZTH10",   "ZTS11",   "ZTV11", "ZTV12", "ZTV13",
    "ZTU10", "ZTC10",  "ZKS21",  "ZKS40",  "ZKS41",   "ZKS50",   "ZTP50",   "ZKS70", "ZKS80", "ZTV15",
    "ZTV20", "ZTB16L", "ZTU10A", "ZTC10S", "ZTC10MD", "ZTC10MS", "ZTC10SP",
};
}  // namespace

std::span<const std::string_view> libraryFiles() {
    // The span points into the static array, so it stays valid and nothing needs freeing.
    return kFiles;
}

// Call it only once VLK01 has started, as INIT does, since the files' managers must exist by then.
void setErrorsOfLibraryFiles(rt::ErrorClass* errors) {
    dict::setErrorsOfFiles(kFiles, "VLKS1", errors);
}

}  // namespace vlks1
