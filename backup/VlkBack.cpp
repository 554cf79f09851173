// VlkBack: the backup program, run by the main program from its File menu
// with the data set's folder as the current folder.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "backup/vlkback/VlkBack.h"
#include "platform/qt/QtHost.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    qthost::QtHost host;
    host.useSettings(vlkback::settings());
    return host.exec([] { vlkback::VlkBack(); });
}
