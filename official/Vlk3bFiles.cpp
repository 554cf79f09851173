// The data files VLK3B uses, kept as data so a test can hold them against the
// dictionary.
#include "official/Vlk3bFiles.h"

#include "dictionary/Vlk01.h"

namespace vlk3b {

namespace {
// Both functions below work from this one table: one hands the names out as a span, the other
// passes them to the dictionary with an error object, so a name added here reaches both.
constexpr std::string_view kFiles[] = {
    "CBC61", "JWA90", "ZKN01", "ZKS02", "ZKS03", "ZKS05", "ZKS06", "ZKS07", "ZKS08", "ZKS09", "ZKS10", "ZKS13",
    "ZKS15", "ZKS21", "ZKS40", "ZKS41", "ZKS50", "ZKS70", "ZKS80", "ZTA10", "ZTA11", "ZTA30", "ZTB10", "ZTB11",
    "ZTB12", "ZTB15", "ZTB16", "ZTB16A", "ZTB17", "ZTB20", "ZTB21", "ZTB22", "ZTC10", "ZTC10A", "ZTC10S", "ZTC11",
    "ZTC12", "ZTC13", "ZTC15", "ZTC16", "ZTC20", "ZTC30", "ZTC40", "ZTC41", "ZTC50", "ZTC51", "ZTC60", "ZTC90",
    "ZTE10", "ZTE11", "ZTG10", "ZTG11", "ZTH10", "ZTL10", "ZTM10", "ZTP10", "ZTP11", "ZTP50", "ZTP51", "ZTP52",
    "ZTP53", "ZTP60", "ZTP61", "ZTR10", "ZTS01", "ZTS10", "ZTS11", "ZTS12", "ZTS20", "ZTT10", "ZTT11", "ZTU10",
    "ZTU10A", "ZTV10", "ZTV11", "ZTV12", "ZTV13", "ZTV15", "ZTV20", "ZTW50",
};
}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const std::string_view> libraryFiles() {
    return kFiles;
}

// INIT runs this after VLK01's own start-up, which creates the managers it reaches.
void setErrorsOfLibraryFiles(rt::ErrorClass* errors) {
    dict::setErrorsOfFiles(kFiles, "VLK3B", errors);
}

}  // namespace vlk3b
