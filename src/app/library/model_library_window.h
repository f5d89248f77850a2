#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QButtonGroup;
class QTabWidget;

namespace quorv::app {

// "Library of Models": the predefined circuits on five tabs, each drawn from its
// circuit code by the board's layout model. "Send to EC panel" hands the chosen
// entry's code to the main window, which replays it on a cleared board. The window
// lives as long as the main window, so each tab keeps its selection between uses.
class ModelLibraryWindow : public QDialog {
    Q_OBJECT
public:
    explicit ModelLibraryWindow(QWidget* parent = nullptr);

    // The base address of the online collection of circuits, kept in the settings.
    static QString collectionAddress();

signals:
    void circuitChosen(const QString& code);

private:
    QWidget* createTab(int tabIndex, const char* caption);
    void sendSelected(int tabIndex);
    static void openPage(const std::string& address);

    QTabWidget* tabs_ = nullptr;
    std::vector<QButtonGroup*> groups_;
};

}  // namespace quorv::app
