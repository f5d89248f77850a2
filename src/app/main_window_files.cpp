// File commands of the main window: data files, projects, spectra and results.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <algorithm>

#include "board_widget.h"
#include "files/command_line_load.h"
#include "files/data_reader.h"
#include "files/project_file.h"
#include "files/project_workspace.h"
#include "files/result_writers.h"
#include "files/data_writer.h"
#include "files/text_file.h"
#include "files/workspace_load.h"
#include "impedance_chart.h"
#include "main_window.h"
#include "workspace/axis_limits.h"
#include "support/error.h"

namespace quorv::app {
namespace {

// Filters for the file dialogs: plain text for spectra and results, and the project extension for
// projects.
const char* const kTextFilter = "Text File (*.txt)";
const char* const kProjectFilter = "Quorvane Project (*.qvp)";

// The core's writer, which names the file and the system's reason when it fails.
void writeTextFile(const QString& path, const std::string& text) { quorv::writeTextFile(path.toStdString(), text); }

}  // namespace

// Called after every successful load: it updates availability, settles the axis rule and redraws
// as Nyquist.
void MainWindow::finishDataLoad(bool measuredChanged)
{
    availability_.dataLoaded(context());
    // Axis rule: a spectrum whose Z' or -Z'' values are all equal cannot scale itself.
    ws_.autoScale = true;
    if (measuredChanged && needsFixedAxes(ws_.measured.re, ws_.measured.negIm)) ws_.autoScale = false;
    // Pending events are processed before the redraw.
    QApplication::processEvents();
    redraw(Representation::Nyquist);
}

void MainWindow::openDataFile()
{
    const QString path = dialogs_->openFile(this, "Open Data File", rememberedDirectory(), {});
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    loadDataFile(path);
}

// Returns false, with the workspace unchanged, when the file cannot be read. lastDataFile_ is set
// only on success.
bool MainWindow::loadDataFile(const QString& path)
{
    DataReadResult result = readDataFile(path.toStdString());
    if (!result.ok) {
        // The workspace keeps the spectrum it had: nothing of the bad file is used.
        showMessage(kInvalidDataFile);
        return false;
    }
    replaceMeasuredSpectrum(ws_, std::move(result.spectrum));
    lastDataFile_ = path;
    rememberDirectoryOf(path);
    showFileName(QFileInfo(path).fileName());
    finishDataLoad(true);
    // A file shorter than it announced loads what it holds; the user is told so.
    if (!result.note.empty()) showMessage(QString::fromStdString(result.note));
    return true;
}

void MainWindow::showFileName(const QString& text) { pointInfo_->setText(text); }

void MainWindow::loadCommandLineFile(const QStringList& arguments)
{
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    // The arguments decide one of three steps: do nothing, show a message, or load the named path.
    CommandLineStep step = commandLineStep(args);
    if (step.kind == CommandLineStep::Kind::Nothing) return;
    if (step.kind == CommandLineStep::Kind::ShowMessage) {
        showMessage(QString::fromStdString(step.message));
        return;
    }
    // The same steps as loadDataFile, except that lastDataFile_ is not set.
    DataReadResult result = readCommandLineDataFile(step.path);
    if (!result.ok) {
        showMessage(kInvalidDataFile);
        return;
    }
    replaceMeasuredSpectrum(ws_, std::move(result.spectrum));
    rememberDirectoryOf(QString::fromStdString(step.path));
    showFileName(QFileInfo(QString::fromStdString(step.path)).fileName());
    finishDataLoad(true);
    if (!result.note.empty()) showMessage(QString::fromStdString(result.note));
}

void MainWindow::openProject()
{
    const QString path = dialogs_->openFile(this, "Open Project", rememberedDirectory(), kProjectFilter);
    if (path.isEmpty()) return;
    // The file is read in full before anything is cleared, so a bad project leaves the current
    // work in place.
    ProjectReadResult read = readProjectFile(path.toStdString());
    if (!read.ok) {
        showMessage(kInvalidDataFile);
        return;
    }
    clearModel();
    // The graph is cleared only when its clearing command is currently enabled.
    if (availability_.isEnabled("clearGraphAction")) clearGraph();
    // The stored mode is switched to while the table is still empty, so that the
    // switch shows its page, labels and commands without touching the stored cells.
    if (read.data.mode == 1 && ws_.mode != WorkMode::Fitting) selectMode(WorkMode::Fitting);
    // Mode 1 selects fitting and mode 2 simulation; any other value keeps the mode that clearModel
    // left.
    if (read.data.mode == 2 && ws_.mode != WorkMode::Simulation) selectMode(WorkMode::Simulation);
    applyProject(ws_, read.data);
    // A loaded project starts with an empty fit record.
    fitRecord_ = FitRecord{};
    syncWidgetsFromSettings();
    // The hidden "Customized" choice comes only from a project; it starts every weight at 1.
    board_->refresh();
    if (!ws_.circuit.empty()) {
        availability_.firstElementPlaced();
        availability_.elementPlaced();
    }
    if (ws_.circuit.hasUserElement()) availability_.userElementPlaced();
    (ws_.mode == WorkMode::Fitting ? fittingMode_ : simulationMode_)->setChecked(true);
    if (ws_.circuitReady()) availability_.circuitReady(context());
    refreshTable();
    QStringList lines;
    for (const std::string& line : read.data.statisticsLines) lines << QString::fromStdString(line);
    // trimmed() drops the empty lines left by unused statistics slots.
    statisticsBox_->setPlainText(lines.join('\n').trimmed());
    rememberDirectoryOf(path);
    showFileName(QFileInfo(path).fileName());
    finishDataLoad(true);
    // This runs after the load finishes, so the weights it sets are not overwritten by the steps
    // above.
    if (ws_.settings.weighting == static_cast<int>(Weighting::Customized)) customizedWeightingChosen();
}

// Writes the workspace as a project. The statistics slots keep the count set by
// projectFromWorkspace and are filled from the box line by line. For example, five slots and three
// lines leave the last two empty; extra lines are dropped.
void MainWindow::saveProject()
{
    const QString path = dialogs_->saveFile(this, "Save Quorvane Project", rememberedDirectory() + "/Project1.qvp",
                                            kProjectFilter, "qvp");
    if (path.isEmpty()) return;
    syncSettingsFromWidgets();
    ProjectData data = projectFromWorkspace(ws_);
    const QStringList lines = statisticsBox_->toPlainText().split('\n');
    for (size_t i = 0; i < data.statisticsLines.size(); ++i)
        data.statisticsLines[i] =
            i < static_cast<size_t>(lines.size()) ? lines[static_cast<qsizetype>(i)].toStdString() : "";
    writeTextFile(path, writeProjectText(data));
    rememberDirectoryOf(path);
}

void MainWindow::saveSpectrum()
{
    const QString path = dialogs_->saveFile(this, "Save", rememberedDirectory() + "/Data1.txt", kTextFilter, "txt");
    if (path.isEmpty()) return;
    // In fragment mode, the spectrum set aside is written instead of the measured one.
    writeTextFile(path, measuredSpectrumText(ws_.fragmentMode ? ws_.setAside : ws_.measured));
    rememberDirectoryOf(path);
}

void MainWindow::saveFittedSpectrum()
{
    const QString path = dialogs_->saveFile(this, "Save", rememberedDirectory() + "/Data1.txt", kTextFilter, "txt");
    if (path.isEmpty()) return;
    // The fitted spectrum is written together with the measured spectrum.
    writeTextFile(path, fittedSpectrumText(ws_.fitted, ws_.measured));
    rememberDirectoryOf(path);
}

void MainWindow::saveSimulatedSpectrum()
{
    const QString path = dialogs_->saveFile(this, "Save", rememberedDirectory() + "/Data1.txt", kTextFilter, "txt");
    if (path.isEmpty()) return;
    std::optional<std::string> text = simulatedSpectrumText(ws_.simulated);
    // When there is no text for the simulated spectrum, nothing is written and nothing is shown.
    if (!text) return;
    writeTextFile(path, *text);
    rememberDirectoryOf(path);
}

void MainWindow::addResultsToFile()
{
    // One line per fit, added to the chosen file; a new name starts the file.
    const QString path = dialogs_->appendFile(this, "Save", rememberedDirectory() + "/Data1.txt", kTextFilter, "txt");
    if (path.isEmpty()) return;
    // The line is built from the parameter table and the last fit record, using the user's decimal
    // separator.
    appendToFile(path.toStdString(), resultsLine(ws_.table, fitRecord_, decimalSeparator()));
}

void MainWindow::exportParameterTable()
{
    const QString path = dialogs_->saveFile(this, "Save as *.txt", rememberedDirectory() + "/TextFile1.txt",
                                            "Text files (*.txt)", "txt");
    if (path.isEmpty()) return;
    // Unlike the other saves, this one does not remember the directory.
    writeTextFile(path, parameterTableExport(ws_.table));
}

void MainWindow::savePath()
{
    // Stored in the same settings store as the Equal axes choice.
    QSettings settings("Quorvix", "Quorvane");
    settings.setValue("path", rememberedDirectory());
    showMessage("New path is " + rememberedDirectory());
}

}  // namespace quorv::app
