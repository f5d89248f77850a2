// Simulation and fitting commands of the main window.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "displayed_text.h"
#include "fitting/minimiser.h"
#include "formula/user_element.h"
#include "impedance_chart.h"
#include "parameter_table_model.h"
#include "main_window.h"
#include "simulation/simulation.h"

namespace quorv::app {

void MainWindow::algorithmChanged()
{
    const MinimiserEntry* entry = findMinimiser(algorithm_->currentText().toStdString());
    const IterationField field = entry ? entry->iterationField : IterationField::Shared;
    const bool powell = field == IterationField::Powell;
    iterations_->setVisible(!powell);
    iterationsPowell_->setVisible(powell);
    const bool editable = field != IterationField::Shared;
    availability_.algorithmChosen(editable);
}

void MainWindow::simulateModel()
{
    settingsPages_->setCurrentWidget(simulationPage_);
    QApplication::processEvents();
    ws_.formulaError = false;
    syncSettingsFromWidgets();
    SimulationOutcome outcome = simulate(ws_);
    if (outcome.preprocessedFormulas) {
        ws_.settings.reFormula = outcome.preprocessedFormulas->first;
        ws_.settings.negImFormula = outcome.preprocessedFormulas->second;
        reFormula_->setText(QString::fromStdString(ws_.settings.reFormula));
        imFormula_->setText(QString::fromStdString(ws_.settings.negImFormula));
    }
    if (outcome.message) {
        showMessage(displayedText(QString::fromStdString(*outcome.message)));
        return;
    }
    if (outcome.formulaError) {
        ws_.formulaError = true;
        showMessage(kFormulaErrorMessage);
        return;
    }
    ws_.simulated = std::move(outcome.spectrum);
    availability_.simulationFinished();
    chart_->setPoints(ImpedanceChart::Series::Simulated, simulatedPoints(ws_.simulated, Representation::Nyquist));
    if (outcome.fixedAxes) {
        ws_.autoScale = false;
        chart_->setLeftRange(outcome.fixedAxes->leftMin, outcome.fixedAxes->leftMax);
        chart_->setBottomRange(outcome.fixedAxes->bottomMin, outcome.fixedAxes->bottomMax);
    }
    redraw(Representation::Nyquist);
}

void MainWindow::setFittingWindowState(bool on)
{
    fitting_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{functionGroup_, algorithmGroup_, iterationsGroup_})
        w->setVisible(!on);
    stopButton_->setVisible(on);
    stopButton_->setEnabled(true);
    progress_->setVisible(on);
    if (on) {
        progress_->setValue(0);
        setDeviationWarning(false);
        syncSettingsFromWidgets();
    }
    availability_.fittingState(on, context());
}

void MainWindow::fitModel()
{
    settingsPages_->setCurrentWidget(fittingPage_);
    QApplication::processEvents();
    syncSettingsFromWidgets();
    FitControl control(
        [] {
            QApplication::processEvents();
            return false;
        },
        [this](int position) { progress_->setValue(position); },
        [this](const std::string& text) { showMessage(displayedText(QString::fromStdString(text))); });
    FitDriverOptions options;
    options.decimalSeparator = decimalSeparator();
    options.enterFittingState = [this] { setFittingWindowState(true); };
    FitDriver driver(ws_, control, fitRecord_, options);
    runningFit_ = &control;
    FitOutcome outcome;
    try {
        outcome = driver.fitModel();
    } catch (...) {
        runningFit_ = nullptr;
        if (fitting_) setFittingWindowState(false);
        endBusy();
        throw;
    }
    runningFit_ = nullptr;
    refreshTable();
    // Preprocessing of the formulas rewrote the texts; the fields show them.
    reFormula_->setText(QString::fromStdString(ws_.settings.reFormula));
    imFormula_->setText(QString::fromStdString(ws_.settings.negImFormula));
    if (outcome.end != FitEnd::Completed) {
        // A fit ended by an invalid initial value or a formula error leaves the
        // fitting state by itself rather than waiting for Stop.
        if (fitting_) setFittingWindowState(false);
        endBusy();
        if (closeAfterFit_) close();
        return;
    }
    if (fitting_) setFittingWindowState(false);
    availability_.fitFinished(context());
    ws_.residualsStale = false;
    // The fit records the bounds of the fragment it used.
    ws_.fragmentLow = ws_.fragmentMode ? fragment_.lower() : 0;
    ws_.fragmentHigh = ws_.fragmentMode ? fragment_.upper() : 0;
    showStatisticsBox();
    refreshFitDetails();
    setDeviationWarning(fitRecord_.warning);
    redraw(Representation::Nyquist);
    settingsPages_->setCurrentIndex(0);
    endBusy();
    if (closeAfterFit_) close();
}

void MainWindow::showStatisticsBox()
{
    QStringList lines;
    for (const std::string& line : fitRecord_.statisticsLines) lines << QString::fromStdString(line);
    statisticsBox_->setPlainText(lines.join('\n'));
}

void MainWindow::stopFit()
{
    QApplication::processEvents();
    if (runningFit_) {
        runningFit_->requestStop();
        if (fitting_) showStopping();
    }
    QApplication::processEvents();
    // A fit still finishing restores the window itself, once all it shows is in place.
    if (fitting_ && !runningFit_) setFittingWindowState(false);
}

void MainWindow::showStopping()
{
    // The minimiser returns at its next poll, but the fitted spectrum, the statistics
    // and the parameter errors of its point take their time on a large spectrum. The
    // previous fit's results go at once, and the window stays locked and busy.
    stopButton_->setEnabled(false);
    statisticsBox_->clear();
    setDeviationWarning(false);
    if (ws_.table.fittingLayout())
        for (int row = 1; row < ws_.table.rowCount(); ++row) ws_.table.setCell(row, ParameterTable::kErrorColumn, "");
    tableModel_->reload();
    if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void MainWindow::endBusy()
{
    if (busy_) QApplication::restoreOverrideCursor();
    busy_ = false;
}

void MainWindow::restorePreviousParameters()
{
    restorePreviousValues(ws_.table, fitRecord_);
    refreshTable();
    availability_.restoreUsed();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The fit runs inside this window's event processing: stop it and close once
    // it has returned.
    if (runningFit_) {
        closeAfterFit_ = true;
        runningFit_->requestStop();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace quorv::app
