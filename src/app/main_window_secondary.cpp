// The main window's commands that open the model library, the report, the circuit
// suggestion and the help pages.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

#include "board_widget.h"
#include "circuit_picture.h"
#include "help/about_dialog.h"
#include "help/help_links.h"
#include "impedance_chart.h"
#include "library/model_library_window.h"
#include "main_window.h"
#include "qcustomplot.h"
#include "report/report_dialog.h"
#include "report/report_pictures.h"
#include "suggestion/circuit_suggestion_window.h"
#include "support/error.h"

namespace quorv::app {
namespace {

// The plot picture's size when the chart has not been laid out on screen yet.
constexpr int kDefaultChartWidth = 520;
// Used with kDefaultChartWidth when the plot is smaller than 200 by 150.
constexpr int kDefaultChartHeight = 400;

}  // namespace

// The window is created and connected once, so later opens reuse it without adding a second
// connection.
void MainWindow::openModelLibrary()
{
    if (!library_) {
        library_ = new ModelLibraryWindow(this);
        connect(library_, &ModelLibraryWindow::circuitChosen, this,
                [this](const QString& code) { runCommand([this, code] { loadLibraryCircuit(code); }); });
    }
    library_->open();
}

// The code string is passed unchanged to rebuildBoardFrom.
void MainWindow::loadLibraryCircuit(const QString& code) { rebuildBoardFrom(code.toStdString()); }

// Created and connected on first use, like the model library window.
void MainWindow::openReportDialog()
{
    if (!reportDialog_) {
        reportDialog_ = new ReportDialog(this);
        connect(reportDialog_, &ReportDialog::createRequested, this,
                [this](const ReportOptions& options) { runCommand([this, options] { createHtmlReport(options); }); });
    }
    reportDialog_->show();
    reportDialog_->raise();
}

// Uses the plot's on-screen size when it is at least 200 by 150. A hidden plot of 100 by 30 is
// rendered at the default 520 by 400 instead.
QImage MainWindow::chartImage() const
{
    QCustomPlot* plot = chart_->plot();
    const bool laidOut = plot->width() >= 200 && plot->height() >= 150;
    return plot->toPixmap(laidOut ? plot->width() : kDefaultChartWidth, laidOut ? plot->height() : kDefaultChartHeight)
        .toImage();
}

// Pending events are processed before the save dialog opens.
void MainWindow::createHtmlReport(const ReportOptions& options)
{
    QApplication::processEvents();
    const QString path = dialogs_->saveFile(
        this, "Save HTML Report", QDir(rememberedDirectory()).filePath("Quorv_Report1"), "HTML files (*.html)", "html");
    if (path.isEmpty()) return;
    // Syncs the settings first, so createReport reads the widget values from ws_.
    syncSettingsFromWidgets();
    ReportSources sources;
    sources.dataFile = QDir::toNativeSeparators(lastDataFile_).toStdString();
    // Each line of the statistics box becomes one entry in statisticsLines.
    for (const QString& line : statisticsBox_->toPlainText().split('\n'))
        sources.statisticsLines.push_back(line.toStdString());
    // Pictures are made only for the options chosen.
    if (options.circuitPicture) sources.circuit = toRgbImage(circuitImage(ws_.circuit, board_->font()));
    if (options.spectrumPicture) sources.spectrum = toRgbImage(chartImage());
    try {
        createReport(path.toStdString(), ws_, options, sources);
    } catch (const Error&) {
        // On failure a fixed message appears, and no status message follows.
        showMessage(kReportFailedMessage);
        return;
    }
    statusBar()->showMessage(kReportCreatedMessage);
}

// The settings are synced before run reads ws_; the window is created on first use.
void MainWindow::suggestCircuit()
{
    syncSettingsFromWidgets();
    if (!suggestion_) suggestion_ = new CircuitSuggestionWindow(this);
    FitDriverOptions options;
    options.decimalSeparator = decimalSeparator();
    suggestion_->run(ws_, options);
}

void MainWindow::openOnlineHelp() { openAddress(onlineHelpAddress()); }

void MainWindow::openHomePage() { openAddress(homePageAddress()); }

void MainWindow::showAbout()
{
    AboutDialog about(this);
    about.exec();
}

// text is kept as a pointer for the button's lifetime, so it must stay valid as long as a string
// literal does.
QToolButton* MainWindow::shortHelp(const char* name, const char* text, QWidget* parent)
{
    QToolButton* button = shortHelpButton(name, parent);
    connect(button, &QToolButton::clicked, this, [this, text] { showMessage(helpText(text)); });
    return button;
}

}  // namespace quorv::app
