// The data files VLK04 uses, kept as data so a test can hold them against the
// dictionary.
#include "register/Vlk04Files.h"

#include "dictionary/Vlk01.h"

namespace vlk04 {

namespace {
// The single list behind both functions below, so a name added here reaches the dictionary check
// and the error setting together.
constexpr std::string_view kFiles[] = {
    "ZTC60", "ZTF055", "CBC61", "ZKS07", "ZTA30", "ZKS08", "ZTB16A", "ZKS10",  "ZTB21",   "ZTB22",
    "ZTB17", "ZTB20",  "ZKS02", "ZTC12", "ZTB15", "ZTB16", "ZTE20",  "ZTB12",  "ZKS05",   "ZTC11",
    "ZKS03", "ZKS06",  "ZKS13", "ZTB11", "ZTA11", "ZTC50", "ZTC51",  "ZTM10",  "ZTG11",   "ZTS01",
    "ZTB10", "ZTP10",  "ZTP60", "ZTP52", "ZTP51", "ZTP53", "ZTP61",  "ZTP11",  "ZTR10",   "ZTC15",
    "ZTL10", "ZTC40",  "ZTC13", "ZTC41", "ZTC16", "ZTT10", "ZTT11",  "ZTA10",  "ZTC20",   "ZTC30",
    "ZTS12", "ZTC90",  "ZTE11", "ZTG10", "ZTS20", "ZTE10", "ZTV10",  "ZTS10",  "ZTH10",   "ZTS11",
    "ZTV11", "ZTV12",  "ZTV13", "ZTU10", "ZTC10", "ZTW50", "ZKS17",  "ZKS21",  "ZKS40",   "ZKS41",
    "ZKS50", "ZTP50",  "ZKS70", "ZKS80", "ZTV15", "ZTV20", "ZTU10A", "ZTC10S", "ZTC10MD", "ZTC10A",
};
}  // namespace

// The span refers to the constant array itself, which lasts as long as the program, so callers may
// keep it.
std::span<const std::string_view> libraryFiles() {
    return kFiles;
}

// INIT calls this last, passing the error object in use, after the libraries it depends on have
// started.
void setErrorsOfLibraryFiles(rt::ErrorClass* errors) {
    dict::setErrorsOfFiles(kFiles, "VLK04", errors);
}

}  // namespace vlk04
