// Legconv: converts the tables Tarn Holt 5.6 exports into a data set. Run by
// the main program's File menu in the data set's folder, or by the user with
// the data set's folder as its one argument.
#include <QApplication>

#include "legacy/legconv/Legconv.h"
#include "platform/qt/NumericLocale.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    qthost::useCNumbers();
    qthost::QtHost host;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 0;
    const int hostCode = host.exec([&] { code = legconv::Legconv(arguments); });
    return code ? code : hostCode;
}
