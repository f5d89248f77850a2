/*
 * Draws one quantity of the measured spectrum as red points. showPlot stores the plot kind, clears
 * the note and the old points, and reruns run. run throws on an empty spectrum; otherwise it sets
 * the left title and points from otherPlot, replots, and only then throws any guard message, so
 * showPlot reports the error and leaves the window hidden while the points stay drawn.
 */
#include "analysis/other_plots_window.h"

#include <QLabel>
#include <qcustomplot.h>

#include "charts/chart_export.h"
#include "charts/chart_style.h"
#include "support/error.h"
#include "workspace/workspace.h"

namespace quorv::app {

OtherPlotsWindow::OtherPlotsWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent)
    : AnalysisWindow(ws, dialogs, parent, "otherPlotsWindow", "Impedance Plots")
{
    heading_->hide();
    chart_ = addChart();
    chart_->setObjectName("otherPlotsChart");
    chart_->xAxis->setLabel(kOtherPlotBottomTitle);
    setDecimalLabels(chart_->xAxis, 5);
    setDecimalLabels(chart_->yAxis, 5);
    points_ = addPoints(chart_->xAxis, chart_->yAxis, Qt::red, 6);
    installChartMenu(chart_, dialogs_, {}, objectName());
}

void OtherPlotsWindow::clearResults()
{
    points_->data()->clear();
    chart_->replot();
}

void OtherPlotsWindow::run()
{
    if (ws_.measured.empty()) throw Error("No data");
    const OtherPlotData data = otherPlot(ws_.measured, plot_);
    chart_->yAxis->setLabel(data.leftTitle);
    points_->setData(QVector<double>(data.points.x.begin(), data.points.x.end()),
                     QVector<double>(data.points.y.begin(), data.points.y.end()));
    rescaleWithMargin(chart_);
    chart_->replot();
    // Thrown only after the replot, so the guarded plot is already drawn when showPlot turns this
    // into an error and returns false.
    if (data.guardMessage) throw Error(*data.guardMessage);
}

bool OtherPlotsWindow::showPlot(OtherPlot plot)
{
    // plot_ must be set before run, which reads it.
    plot_ = plot;
    setNote({});
    clearResults();
    try {
        run();
    } catch (const std::exception& e) {
        // The plot stays drawn (the guarded points as 0); the window is not shown.
        showError(QString::fromUtf8(e.what()));
        return false;
    }
    show();
    raise();
    return true;
}

}  // namespace quorv::app
