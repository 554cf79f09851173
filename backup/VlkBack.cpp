// VlkBack: the backup program, run by the main program from its File menu
// with the data set's folder as the current folder.
#include "backup/vlkback/VlkBack.h"
#include "shared/ProgramStart.h"
#include "upgrade/component/UpgradeInit.h"

int main(int argc, char** argv) {
    return shared::startProgram(
        argc, argv,
        [](const std::vector<std::string>&) {
            // The restore asks the upgrade library which layouts it may take back.
            upgrade::INIT();
            vlkback::VlkBack();
            return 0;
        },
        &vlkback::settings());
}
