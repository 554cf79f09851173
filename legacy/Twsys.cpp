// twsys: the older backup program. Started by the user in the data set's
// folder, or with the data set's folder as its one argument.
#include <QApplication>

#include "legacy/twsys/Twsys.h"
#include "platform/qt/NumericLocale.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    qthost::useCNumbers();
    qthost::QtHost host;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 0;
    const int hostCode = host.exec([&] { code = twsys::Twsys(arguments); });
    return code ? code : hostCode;
}
