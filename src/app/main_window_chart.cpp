// The impedance chart's own menus: zoom by dragging, "Rescale 1:1" / "Rescale: Auto",
// "Equal axes", maximise, copy and figure export; and the double-click menu with the
// curve-clearing commands.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QToolBar>
#include <qcustomplot.h>

#include "charts/chart_export.h"
#include "charts/equal_scale.h"
#include "charts/plot_settings_panel.h"
#include "impedance_chart.h"
#include "main_window.h"

namespace quorv::app {
namespace {

// Where "Equal axes" is remembered: a habit of the user, not part of a project.
constexpr const char* kEqualAxesKey = "chart/equalAxes";

// Returns false when the setting has never been written.
bool equalAxesRemembered() { return QSettings("Quorvix", "Quorvane").value(kEqualAxesKey, false).toBool(); }

}  // namespace

// Extends the shared chart menu with this window's toggles, builds the settings panel over the
// chart's three curves, and sets up the double-click menu.
void MainWindow::createChartMenus()
{
    QCustomPlot* plot = chart_->plot();
    // The export items come from the shared chart menu; the window's own go first.
    chartMenu_ = installChartMenu(plot, *dialogs_, {}, "Impedance");
    chartMenu_->setObjectName("chartMenu");
    // The shared menu's first action is renamed and becomes the anchor: every window item is
    // inserted before it, so the window's items come first in the order they are added.
    QAction* first = chartMenu_->actions().value(0);
    first->setText("Copy to Clipboard");
    auto item = [this, first](const char* name, const QString& caption, void (MainWindow::*handler)()) {
        auto* a = new QAction(caption, chartMenu_);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
        chartMenu_->insertAction(first, a);
        return a;
    };
    item("chartZoomAction", "Allow zoom", &MainWindow::toggleChartZoom);
    item("maximiseChartAction", "Maximize", &MainWindow::toggleChartMaximised);
    item("rescaleOneToOneAction", "Rescale 1:1", &MainWindow::toggleOneToOne);
    // Of the four items, only Equal axes is checkable; its first state comes from the stored
    // setting, not from a project.
    QAction* equal = item("equalAxesAction", "Equal axes", &MainWindow::toggleEqualAxes);
    equal->setCheckable(true);
    equal->setChecked(equalAxesRemembered());
    // Only the maximise item is handed to the availability rules.
    availability_.add(findChild<QAction*>("maximiseChartAction"));

    // static_cast relies on the chart's first three plottables being QCPCurve objects; the panel
    // is a child of chart_.
    plotSettings_ = new PlotSettingsPanel(plot, static_cast<QCPCurve*>(plot->plottable(0)),
                                          static_cast<QCPCurve*>(plot->plottable(1)),
                                          static_cast<QCPCurve*>(plot->plottable(2)), *dialogs_, chart_);
    // It is placed at a fixed offset inside the chart, at its preferred size.
    plotSettings_->move(60, 10);
    plotSettings_->resize(plotSettings_->sizeHint());
    // In this code, this action is reached only through the double-click menu.
    auto* settings = new QAction("Graph Settings", this);
    settings->setObjectName("graphSettingsAction");
    connect(settings, &QAction::triggered, plotSettings_, &PlotSettingsPanel::open);

    chartDoubleClickMenu_ = new QMenu(this);
    chartDoubleClickMenu_->setObjectName("chartDoubleClickMenu");
    chartDoubleClickMenu_->addAction(settings);
    // The clearing actions are looked up by name and must already exist.
    for (const char* name : {"clearMeasuredCurveAction", "clearSimulatedCurveAction", "clearFittedCurveAction"})
        chartDoubleClickMenu_->addAction(findChild<QAction*>(name));
    // The menu opens at a fixed offset from the plot's top-left corner, not at the clicked point.
    connect(plot, &QCustomPlot::mouseDoubleClick, this,
            [this, plot](QMouseEvent*) { chartDoubleClickMenu_->popup(plot->mapToGlobal(QPoint(150, 80))); });
}

void MainWindow::toggleChartZoom()
{
    chartZoom_ = !chartZoom_;
    // With srmZoom, dragging a rectangle zooms to it; srmNone turns dragging off.
    chart_->plot()->setSelectionRectMode(chartZoom_ ? QCP::srmZoom : QCP::srmNone);
    findChild<QAction*>("chartZoomAction")->setText(chartZoom_ ? "Disable zoom" : "Allow zoom");
}

void MainWindow::toggleOneToOne()
{
    oneToOne_ = !oneToOne_;
    // The caption names what the next click will do: "Rescale: Auto" while 1:1 is on.
    findChild<QAction*>("rescaleOneToOneAction")->setText(oneToOne_ ? "Rescale: Auto" : "Rescale 1:1");
    if (oneToOne_)
        applyEqualScale(chart_->plot());
    else
        scaleAxes();
    chart_->replot();
}

void MainWindow::toggleEqualAxes()
{
    // The checked state is stored at once. Outside Nyquist nothing is redrawn; the setting takes
    // effect the next time keepEqualScale runs in Nyquist.
    QSettings("Quorvix", "Quorvane").setValue(kEqualAxesKey, findChild<QAction*>("equalAxesAction")->isChecked());
    if (representation_ == Representation::Nyquist) {
        scaleAxes();
        keepEqualScale();
        chart_->replot();
    }
}

void MainWindow::keepEqualScale()
{
    // Returns early when createChartMenus has not yet built the panel.
    if (!plotSettings_) return;
    plotSettings_->keepManualRanges();
    // Equal scaling is applied only in Nyquist. In any other representation nothing is applied,
    // even with 1:1 on.
    const bool equal = oneToOne_ || (representation_ == Representation::Nyquist && equalAxesRemembered());
    if (equal && representation_ == Representation::Nyquist) applyEqualScale(chart_->plot());
}

void MainWindow::toggleChartMaximised()
{
    chartMaximised_ = !chartMaximised_;
    findChild<QAction*>("maximiseChartAction")->setText(chartMaximised_ ? "Minimize" : "Maximize");
    // Maximising hides the left panel, the statistics box and every toolbar; minimising shows them
    // again.
    leftPanel_->setVisible(!chartMaximised_);
    statisticsBox_->setVisible(!chartMaximised_);
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(!chartMaximised_);
    availability_.chartMaximised(chartMaximised_, context());
    keepEqualScale();
    chart_->replot();
}

}  // namespace quorv::app
