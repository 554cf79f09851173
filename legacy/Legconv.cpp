// Legconv: converts the tables Tarn Holt 5.6 exports into a data set. Run by
// the main program's File menu in the data set's folder, or by the user with
// the data set's folder as its one argument.
#include "legacy/legconv/Legconv.h"
#include "legacy/common/ProgramMain.h"
#include "shared/ProgramStart.h"

int main(int argc, char** argv) {
    return shared::startProgram(argc, argv, legconv::Legconv, &legacy::settings());
}
