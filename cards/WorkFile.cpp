// The set-up windows' transactions on the work file (see WorkFile.h).
#include "cards/WorkFile.h"

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

bool inWorkFileTransaction(const std::function<bool()>& walk) { return shared::inWorkFileTransaction(walk); }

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
