// Board, circuit and mode commands of the main window.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include "board_widget.h"
#include "impedance_chart.h"
#include "main_window.h"
#include "text/number_parse.h"

namespace quorv::app {

// On an empty circuit only a click with element -1 counts, and it opens the placing menu in series
// mode. Otherwise a negative index is ignored, and a valid one is stored and opens the connection
// menu.
void MainWindow::boardClicked(int element)
{
    if (ws_.circuit.empty()) {
        if (element != -1) return;
        insertionMode_ = InsertionMode::Series;
        // Menus pop up only when the window is visible, but the mode and the stored element are
        // set regardless.
        if (isVisible()) placeElementMenu_->popup(board_->mapToGlobal(board_->objectRect(-1).topLeft()));
        return;
    }
    if (element < 0) return;
    clickedElement_ = static_cast<size_t>(element);
    if (isVisible()) connectionMenu_->popup(board_->mapToGlobal(board_->objectRect(element).topLeft()));
}

// Both choose methods set how the next element attaches to the stored element, then offer the
// element menu at that element.
void MainWindow::chooseSeries()
{
    insertionMode_ = InsertionMode::Series;
    if (isVisible())
        placeElementMenu_->popup(board_->mapToGlobal(board_->objectRect(static_cast<int>(clickedElement_)).topLeft()));
}

void MainWindow::chooseParallel()
{
    insertionMode_ = InsertionMode::Parallel;
    if (isVisible())
        placeElementMenu_->popup(board_->mapToGlobal(board_->objectRect(static_cast<int>(clickedElement_)).topLeft()));
}

void MainWindow::placeElement(ElementKind kind)
{
    // Captured before place(), which makes the circuit non-empty.
    const bool first = ws_.circuit.empty();
    ws_.circuit.place(kind, clickedElement_, insertionMode_);
    board_->refresh();
    if (first) availability_.firstElementPlaced();
    availability_.elementPlaced();
    // Elements defined by formulas also open the user-element settings page.
    if (elementSpec(kind).fromFormulas()) showUserElementSettings();
    refreshCircuitCommands();
}

void MainWindow::showUserElementSettings()
{
    availability_.userElementPlaced();
    settingsPages_->setCurrentWidget(userPage_);
    // The algorithm text is set only when the circuit selects one.
    if (const std::optional<std::string> algorithm = algorithmSelectedBy(ws_.circuit))
        setAlgorithmText(QString::fromStdString(*algorithm));
}

void MainWindow::openChangeElementMenu()
{
    if (isVisible())
        changeElementMenu_->popup(board_->mapToGlobal(board_->objectRect(static_cast<int>(clickedElement_)).topLeft()));
}

void MainWindow::editElementTo(ElementKind kind)
{
    // An index at or beyond elementTotal() is ignored.
    if (clickedElement_ >= ws_.circuit.elementTotal()) return;
    const std::string edited = Circuit::editedCode(ws_.circuit.code(), clickedElement_, elementSpec(kind).letter);
    // A change the circuit does not admit is dropped before anything is cleared.
    if (!ws_.circuit.admits(kind, clickedElement_)) return;
    rebuildBoardFrom(edited);
}

// Rebuilds the whole model from a circuit code: clearModel wipes it first, then the code is
// replayed.
void MainWindow::rebuildBoardFrom(const std::string& code)
{
    clearModel();
    try {
        ws_.circuit.replay(code);
    } catch (...) {
        board_->refresh();
        throw;
    }
    board_->refresh();
    if (!ws_.circuit.empty()) {
        availability_.firstElementPlaced();
        availability_.elementPlaced();
    }
    if (ws_.circuit.hasUserElement()) showUserElementSettings();
    refreshCircuitCommands();
}

void MainWindow::clearModel()
{
    chart_->clear(ImpedanceChart::Series::Fitted);
    chart_->clear(ImpedanceChart::Series::Simulated);
    ws_.fitted.clear();
    ws_.simulated.clear();
    afterSeriesChanged();
    // The mode is chosen by whether a measured spectrum is present, before the circuit itself is
    // cleared.
    const WorkMode wanted = ws_.measuredPresent() ? WorkMode::Fitting : WorkMode::Simulation;
    if (wanted != ws_.mode) selectMode(wanted);
    ws_.circuit.clear();
    ws_.plan.reset();
    board_->refresh();
    availability_.clearModel();
    ws_.table.clear();
    refreshTable();
    applyAxisRule();
    statisticsBox_->clear();
    setDeviationWarning(false);
}

void MainWindow::refreshCircuitCommands()
{
    // Nothing is rebuilt until the circuit is ready.
    if (!ws_.circuitReady()) return;
    syncSettingsFromWidgets();
    rebuildCircuitModel(ws_);
    // Blocking signals lets the count be written back without the combo box emitting a change.
    userParameterCount_->blockSignals(true);
    userParameterCount_->setCurrentText(QString::fromStdString(ws_.settings.uCount));
    userParameterCount_->blockSignals(false);
    refreshTable();
    availability_.circuitReady(context());
}

void MainWindow::userParameterCountChanged()
{
    if (!ws_.circuit.hasUserElement()) return;
    syncSettingsFromWidgets();
    auto k = parseInteger(ws_.settings.uCount);
    // A count that does not parse, or is zero or negative, is reset to "1"; for example, "0" or
    // "abc" becomes "1". refreshCircuitCommands syncs the settings again, so it picks up the "1".
    if (!k || *k <= 0) {
        const QSignalBlocker block(userParameterCount_);
        userParameterCount_->setCurrentText("1");
    }
    refreshCircuitCommands();
}

void MainWindow::selectMode(WorkMode mode)
{
    if (mode == WorkMode::Fitting) {
        fittingMode_->setChecked(true);
        switchToFitting();
    } else {
        simulationMode_->setChecked(true);
        switchToSimulation();
    }
}

void MainWindow::switchToSimulation()
{
    ws_.mode = WorkMode::Simulation;
    simulationMode_->setChecked(true);
    ws_.table.toSimulation();
    refreshTable();
    // Whether the table has more than two rows goes to the availability rules.
    availability_.toSimulation(context(), ws_.table.rowCount() > 2);
    fittingTableCaption_->hide();
    simulationTableCaption_->show();
    // Widgets used only for fitting are greyed rather than disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{algorithm_, iterations_, iterationsPowell_})
        w->setStyleSheet("color: grey");
    for (QGroupBox* g : {functionGroup_, algorithmGroup_, iterationsGroup_})
        g->setStyleSheet("QGroupBox { color: grey }");
    settingsPages_->setCurrentWidget(simulationPage_);
    for (QLineEdit* e : {simFrom_, simTo_, simPoints_}) e->setEnabled(true);
}

void MainWindow::switchToFitting()
{
    ws_.mode = WorkMode::Fitting;
    fittingMode_->setChecked(true);
    ws_.table.toFitting();
    fittingTableCaption_->show();
    simulationTableCaption_->hide();
    availability_.toFitting(context());
    // The circuit commands are refreshed before the saved initial values are restored, and the
    // table is redrawn after both.
    refreshCircuitCommands();
    ws_.table.restoreSavedInitialValues();
    refreshTable();
    for (QWidget* w : std::initializer_list<QWidget*>{algorithm_, iterations_, iterationsPowell_}) w->setStyleSheet({});
    for (QGroupBox* g : {functionGroup_, algorithmGroup_, iterationsGroup_})
        g->setStyleSheet("QGroupBox { color: navy }");
    settingsPages_->setCurrentWidget(fittingPage_);
    // The simulation range fields are editable only in simulation mode.
    for (QLineEdit* e : {simFrom_, simTo_, simPoints_}) e->setEnabled(false);
    availability_.fittingPageShown(context());
}

}  // namespace quorv::app
