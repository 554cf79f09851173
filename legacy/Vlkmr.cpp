// vlkmr: merges the herd of another data set into the data set it is started
// in, or into the data set whose folder is its one argument.
#include "legacy/vlkmr/Vlkmr.h"
#include "legacy/common/ProgramMain.h"
#include "shared/ProgramStart.h"

int main(int argc, char** argv) {
    return shared::startProgram(argc, argv, vlkmr::Vlkmr, &legacy::settings());
}
