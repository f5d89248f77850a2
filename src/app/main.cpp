#include <QApplication>
#include <clocale>
#include <QStringList>
#include <memory>

#include "main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the C locale from the user's settings; files are always written and
    // read with "." whatever the regional settings say (the window asks QLocale
    // where a text follows them).
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvix");
    quorv::app::MainWindow window(std::make_unique<quorv::app::DesktopDialogs>());
    window.show();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    window.loadCommandLineFile(arguments);
    return QApplication::exec();
}
