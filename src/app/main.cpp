#include <QApplication>
#include <QStringList>
#include <memory>

#include "main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvix");
    quorv::app::MainWindow window(std::make_unique<quorv::app::DesktopDialogs>());
    window.show();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    window.Button26Click(arguments);
    return QApplication::exec();
}
