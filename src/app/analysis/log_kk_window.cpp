/*
 * Shows the log-KK test of the whole measured spectrum as residual bars over a log frequency axis,
 * plus one grey bar of height 1 at the frequency the result marks. run copies the measured
 * spectrum and hands it to runLogKk with a progress poll, then fills both bar sets and the text
 * the chart's save menu writes; clearResults empties all three and replots. During fragmentary
 * analysis cannotFollow returns a non-empty reason.
 */
#include "analysis/log_kk_window.h"

#include <QLabel>
#include <qcustomplot.h>

#include "analyses/log_kk.h"
#include "charts/chart_style.h"
#include "workspace/workspace.h"

namespace quorv::app {

LogKkWindow::LogKkWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent)
    : AnalysisWindow(ws, dialogs, parent, "logKkWindow", "Log-KK")
{
    heading_->setText("Residuals between calculated (Log-KK) and experimental spectra");
    chart_ = addChart();
    chart_->setObjectName("logKkChart");
    setLogFrequencyAxis(chart_->xAxis, "Frequency, Hz", 7);
    setDecimalLabels(chart_->yAxis, 7);
    chart_->yAxis->setLabel("Residuals, %");
    residualBars_ = addBars(chart_->xAxis, chart_->yAxis, QColor(0, 64, 128), 4);
    markerBar_ = addBars(chart_->xAxis, chart_->yAxis, Qt::gray, 4);
    addChartMenu(chart_, "Save (Log-KK Test)", "LogKKtest1", textDataFilters("Text File", "Data File"),
                 [this] { return saveData_; });
}

// The test works on the whole spectrum; a fragment is not what it describes.
QString LogKkWindow::cannotFollow() const
{
    return ws_.fragmentMode ? "The log-KK test is not available during fragmentary analysis; "
                              "its residuals were cleared."
                            : QString();
}

void LogKkWindow::clearResults()
{
    residualBars_->data()->clear();
    markerBar_->data()->clear();
    saveData_.clear();
    chart_->replot();
}

void LogKkWindow::run()
{
    const MeasuredSpectrum spectrum = ws_.measured;
    // A stopped run returns here, before any bar or the save text is touched.
    const LogKkResult r = runLogKk(spectrum, progressPoll());
    if (r.stopped) return showStopped();
    setBars(residualBars_, r.frequency, r.residual);
    // The marker is a single bar of height 1 at r.markerFrequency, drawn on the same axes as the
    // residuals.
    setBars(markerBar_, {r.markerFrequency}, {1.0});
    saveData_ = logKkSaveData(r);
    // The analysis counts the points whose relative residual cannot be formed; e.g. 3 gives the
    // note "3 points with |Z| = 0 ...".
    if (r.undefinedResiduals > 0)
        setNote(
            QString("%1 points with |Z| = 0 have no relative residual and are drawn as 0.").arg(r.undefinedResiduals));
    rescaleWithMargin(chart_);
    chart_->replot();
}

}  // namespace quorv::app
