// Rhcon: converts the dBase tables of Ve3 into a data set. Started by the
// user in the data set's folder, or with the data set's folder as its one
// argument.
#include "legacy/rhcon/Rhcon.h"
#include "legacy/common/ProgramMain.h"
#include "shared/ProgramStart.h"

int main(int argc, char** argv) {
    return shared::startProgram(argc, argv, rhcon::Rhcon, &legacy::settings());
}
