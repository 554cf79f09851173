// The set-up windows' animal and work files (see WorkFile.h).
#include "cards/WorkFile.h"

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"

namespace vlk3a {

void openAnimalsAndWorkFile() {
    dict::Relate::ZTC10().Open();
    dict::Relate::ZTW50().Open();
    dict::Access::ZTC10S().UseFile();
}

void closeAnimalsAndWorkFile() {
    dict::Relate::ZTW50().Close();
    dict::Relate::ZTC10().Close();
}

}  // namespace vlk3a
