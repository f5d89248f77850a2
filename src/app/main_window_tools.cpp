// The windows that work beside the main window: the details of the last fit, the
// fit of a series of files and the distribution of relaxation times.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include "analysis/drt_start_values.h"
#include "analysis/drt_window.h"
#include "fit/fit_details_dialog.h"
#include "main_window.h"
#include "parameter_table_model.h"
#include "series/series_dialog.h"

namespace quorv::app {
namespace {

QString trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

// The table row of a parameter by its name ("R1"), or 0.
int rowOfParameter(const ParameterTable& table, const std::string& name)
{
    // Row 0 is skipped, so 0 can mean "not found". Matching trims the cell and compares it
    // exactly, and the first matching row wins.
    for (int row = 1; row < table.rowCount(); ++row)
        if (trimmed(table.cell(row, ParameterTable::kParameterColumn)) == QString::fromStdString(name)) return row;
    return 0;
}

}  // namespace

// Does nothing until a fit has been made. Each uncertainty position is 0-based, so its name is in
// table row position + 1 and its value in result[position], with 0.0 when result is shorter:
// position 2 reads table row 3 and result[2].
void MainWindow::showFitDetails()
{
    if (!fitRecord_.made) return;
    FitDetails details;
    details.uncertainty = fitRecord_.uncertainty;
    for (size_t position : fitRecord_.uncertainty.rows) {
        details.names << trimmed(ws_.table.cell(static_cast<int>(position) + 1, ParameterTable::kParameterColumn));
        details.values << (position < fitRecord_.result.size() ? fitRecord_.result[position] : 0.0);
    }
    // The dialog is created on first use and reused after that.
    if (!fitDetails_) fitDetails_ = new FitDetailsDialog(this);
    fitDetails_->showDetails(details);
    fitDetails_->show();
    fitDetails_->raise();
}

void MainWindow::refreshFitDetails()
{
    // Refreshes only a visible dialog, so a fit never pops it up.
    if (fitDetails_ && fitDetails_->isVisible()) showFitDetails();
}

// Builds a FitSetup from the current circuit, settings and table rows 1 to parameterCount. Fixed
// rows are stored as 1-based row numbers in text, such as "3".
void MainWindow::openFitSeries()
{
    syncSettingsFromWidgets();
    FitSetup setup;
    setup.circuitCode = ws_.circuit.code();
    setup.settings = ws_.settings;
    // Point weights belong to one spectrum: a series of other files uses the amplitude weighting.
    const bool customized = ws_.settings.weighting == static_cast<int>(Weighting::Customized);
    if (customized) setup.settings.weighting = static_cast<int>(Weighting::Amplitude);
    for (int row = 1; row <= static_cast<int>(ws_.table.parameterCount()); ++row) {
        setup.upper.push_back(ws_.table.cell(row, ParameterTable::kUpperColumn));
        setup.lower.push_back(ws_.table.cell(row, ParameterTable::kLowerColumn));
        // The result column's current values serve as start values for the series.
        setup.initial.push_back(ws_.table.cell(row, ParameterTable::kResultColumn));
        if (ws_.table.fixed(row)) setup.fixedRows.push_back(std::to_string(row));
    }
    if (!seriesDialog_) {
        seriesDialog_ = new SeriesDialog(*dialogs_, this);
        connect(seriesDialog_, &SeriesDialog::loadRequested, this,
                [this](const QString& path, const QList<double>& values) {
                    runCommand([&] { loadSeriesResult(path, values); });
                });
    }
    // The description says " (instead of customized)" when the weighting was replaced.
    const QString weighting =
        QString::fromLatin1(weightingName(setup.settings.weighting)) + (customized ? " (instead of customized)" : "");
    seriesDialog_->setFitSetup(
        setup, QString("Circuit %1, %2, %3 weighting; start values and limits from the parameter table.")
                   .arg(QString::fromStdString(ws_.circuit.expression()),
                        QString::fromStdString(setup.settings.algorithm), weighting));
    seriesDialog_->show();
    seriesDialog_->raise();
}

// Stops if loading the file fails. The values are written only when the table is in its fitting
// layout and has one parameter per value, value i going to row i + 1 with eight significant
// digits.
void MainWindow::loadSeriesResult(const QString& path, const QList<double>& values)
{
    if (!loadDataFile(path)) return;
    // The circuit may have changed since the series ran: only values that match its
    // table are taken.
    if (!ws_.table.fittingLayout() || ws_.table.parameterCount() != static_cast<size_t>(values.size())) {
        showMessage("The circuit no longer matches the fitted series");
        return;
    }
    for (int row = 1; row <= values.size(); ++row)
        ws_.table.setCell(row, ParameterTable::kResultColumn, QString::number(values[row - 1], 'g', 8).toStdString());
    refreshTable();
}

// Each open sends the current ws_.measured spectrum and pointInfo_'s text, then starts a
// calculation.
void MainWindow::openDrtWindow()
{
    if (!drtWindow_) {
        drtWindow_ = new DrtWindow(*dialogs_, this);
        connect(drtWindow_, &DrtWindow::peaksOffered, this,
                [this](const DrtResult& result) { runCommand([&] { usePeaksAsStartValues(result); }); });
    }
    drtWindow_->setSpectrum(ws_.measured, pointInfo_->text());
    drtWindow_->show();
    drtWindow_->raise();
    drtWindow_->calculate();
}

// Needs the fitting layout. The lookup gives a parameter's current result only when its row
// exists, the text parses and the value is positive; otherwise it gives nullopt.
void MainWindow::usePeaksAsStartValues(const DrtResult& result)
{
    if (!ws_.table.fittingLayout()) {
        showMessage("Switch to Fitting to use the peaks as start values");
        return;
    }
    const DrtStartValues start = drtStartValues(ws_.circuit.expression(), result, [this](const std::string& name) {
        const int row = rowOfParameter(ws_.table, name);
        bool ok = false;
        const double n = row ? trimmed(ws_.table.cell(row, ParameterTable::kResultColumn)).toDouble(&ok) : 0.0;
        return ok && n > 0 ? std::optional<double>(n) : std::nullopt;
    });
    // A non-empty failure stops everything before any cell is edited.
    if (!start.failure.empty()) {
        showMessage(QString::fromStdString(start.failure));
        return;
    }
    for (const auto& [name, value] : start.values)
        if (const int row = rowOfParameter(ws_.table, name))
            ws_.table.editCell(row, ParameterTable::kResultColumn, QString::number(value, 'g', 6).toStdString());
    refreshTable();
}

}  // namespace quorv::app
