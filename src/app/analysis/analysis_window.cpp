/*
 * Gives each analysis window its heading, note line, progress row and charts, and manages the run
 * of the subclass's run() through runAnalysis. A run starts from runAndShow or tryRun when the
 * user asks, or from spectrumChanged when the spectrum changes. analysing_, stopRequested_ and
 * changedWhileAnalysing_ link these paths. The poll from progressPoll lets window events run
 * during an analysis, so a Stop click, a close or a spectrum change can arrive mid-run. Those only
 * set flags, and the run is repeated once it returns.
 */
#include "analysis/analysis_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

#include "charts/chart_export.h"
#include "charts/chart_style.h"
#include "files/text_file.h"
#include "user_dialogs.h"
#include "workspace/workspace.h"

namespace quorv::app {

// The default names give "Text file (*.txt);;Data file (*.dat)"; the double semicolon separates
// entries in Qt's file dialog filters.
QString textDataFilters(const char* textName, const char* dataName)
{
    return QString("%1 (*.txt);;%2 (*.dat)").arg(textName, dataName);
}

AnalysisWindow::AnalysisWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent, const char* name,
                               const QString& caption)
    : QWidget(parent, Qt::Window),
      ws_(ws),
      dialogs_(dialogs),
      layout_(new QVBoxLayout(this)),
      heading_(new QLabel(this)),
      note_(new QLabel(this)),
      progressRow_(new QWidget(this)),
      progress_(new QProgressBar(progressRow_)),
      stop_(new QPushButton("Stop", progressRow_))
{
    setObjectName(name);
    setWindowTitle(caption);
    heading_->setObjectName("headingLabel");
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setWordWrap(true);
    note_->setObjectName("noteLabel");
    note_->setStyleSheet("color: maroon");
    note_->setWordWrap(true);
    note_->hide();
    progress_->setObjectName("analysisProgress");
    // A range of 1000 steps lets progressPoll show the fraction in tenths of a percent.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    stop_->setObjectName("stopAnalysisButton");
    // Stop only raises the flag; the analysis sees it the next time it calls the poll.
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
    auto* row = new QHBoxLayout(progressRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(progress_, 1);
    row->addWidget(stop_);
    progressRow_->hide();
    layout_->addWidget(heading_);
    layout_->addWidget(note_);
    layout_->addWidget(progressRow_);
    resize(900, 600);
}

ProgressPoll AnalysisWindow::progressPoll()
{
    // Window events at most every 40 ms: enough for a responsive window and Stop,
    // too seldom to slow the analysis down.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The clock is shared through a shared_ptr, so every copy of the returned poll counts the same
    // 40 ms.
    return [this, clock](double fraction) {
        if (fraction >= 0.0 && fraction <= 1.0) {
            progress_->setRange(0, 1000);
            // For example, a fraction of 0.4567 gives 457 of 1000.
            progress_->setValue(static_cast<int>(std::lround(fraction * 1000.0)));
        } else {
            // A 0..0 range makes the bar a busy indicator with no figure.
            progress_->setRange(0, 0);
        }
        if (clock->elapsed() >= 40) {
            // Events handled here may call spectrumChanged or closeEvent again; with analysing_
            // set, they only set flags.
            QApplication::processEvents();
            clock->restart();
        }
        return stopRequested_;
    };
}

void AnalysisWindow::showStopped() { setNote("Stopped before the analysis finished."); }

void AnalysisWindow::closeEvent(QCloseEvent* event)
{
    // The running analysis sees the stop at its next poll; runAnalysis still finishes and resets
    // the flags.
    if (analysing_) stopRequested_ = true;
    QWidget::closeEvent(event);
}

bool AnalysisWindow::runAnalysis(QString& error)
{
    // This is set before run() so that calls re-entered through processed events can tell that an
    // analysis is under way.
    analysing_ = true;
    stopRequested_ = false;
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progressRow_->show();
    bool ran = true;
    try {
        run();
    } catch (const std::exception& e) {
        clearResults();
        error = QString::fromUtf8(e.what());
        ran = false;
    }
    progressRow_->hide();
    analysing_ = false;
    return ran;
}

QString AnalysisWindow::note() const { return note_->text(); }

void AnalysisWindow::setNote(const QString& text)
{
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void AnalysisWindow::showError(const QString& text) { dialogs_.message(this, text); }

bool AnalysisWindow::tryRun()
{
    // One analysis at a time: a second request while one runs is not queued.
    if (analysing_) return false;
    clearResults();
    setNote({});
    QString error;
    const bool ran = runAnalysis(error);
    if (!ran) showError(error);
    // A change during the run stopped it; running again through spectrumChanged brings the window
    // up to the new spectrum.
    if (changedWhileAnalysing_) spectrumChanged();
    return ran;
}

bool AnalysisWindow::runAndShow()
{
    // Shown first, so that a long analysis shows its progress and its Stop button.
    show();
    raise();
    return tryRun();
}

void AnalysisWindow::spectrumChanged()
{
    if (analysing_) {
        // The numbers it computes would belong to the old spectrum.
        stopRequested_ = true;
        changedWhileAnalysing_ = true;
        return;
    }
    changedWhileAnalysing_ = false;
    // A hidden window only drops its results; runAndShow computes afresh when it is opened.
    if (!isVisible()) {
        clearResults();
        return;
    }
    const QString reason = cannotFollow();
    if (!reason.isEmpty()) {
        clearResults();
        setNote(reason);
        return;
    }
    clearResults();
    setNote({});
    QString error;
    // Here the failure goes into the note rather than into a message dialog as in tryRun.
    if (!runAnalysis(error)) setNote(QString("The spectrum has changed and cannot be analysed: %1").arg(error));
    // This recurses until a run ends without a further change.
    if (changedWhileAnalysing_) spectrumChanged();
}

QCustomPlot* AnalysisWindow::addChart(QWidget* holder)
{
    // With a holder, the chart belongs to it and the caller places it; without one, it goes into
    // the window's layout with stretch 1.
    auto* chart = new QCustomPlot(holder ? holder : this);
    setChartBackground(chart, screenBackground());
    chart->setMinimumSize(200, 150);
    if (!holder) layout_->addWidget(chart, 1);
    return chart;
}

QMenu* AnalysisWindow::addChartMenu(QCustomPlot* chart, const QString& title, const QString& defaultName,
                                    const QString& filters, std::function<std::string()> saveData)
{
    auto save = [this, title, defaultName, filters, saveData] {
        // The dialog starts in the workspace's directory, or in the home directory when that is
        // empty.
        const QString dir = QString::fromStdString(ws_.directory);
        const QString path = dialogs_.saveFile(
            this, title, QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath(defaultName), filters, "txt");
        // saveData() is called only after a path is chosen, so the text is whatever the results
        // are at that moment.
        if (!path.isEmpty()) writeTextFile(path.toStdString(), saveData());
    };
    return installChartMenu(chart, dialogs_, save, objectName());
}

}  // namespace quorv::app
