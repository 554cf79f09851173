// twsys: the older backup program. Started by the user in the data set's
// folder, or with the data set's folder as its one argument.
#include "legacy/twsys/Twsys.h"
#include "legacy/common/ProgramMain.h"
#include "shared/ProgramStart.h"

int main(int argc, char** argv) {
    return shared::startProgram(argc, argv, twsys::Twsys, &legacy::settings());
}
