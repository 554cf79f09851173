// VlkBack: the backup program, run by the main program from its File menu
// with the data set's folder as the current folder.
#include "backup/vlkback/VlkBack.h"
#include "shared/ProgramStart.h"

int main(int argc, char** argv) {
    return shared::startProgram(
        argc, argv,
        [](const std::vector<std::string>&) {
            vlkback::VlkBack();
            return 0;
        },
        &vlkback::settings());
}
