/*
 * Shows the residuals of the last fit in two charts: an upper one whose axes follow the main
 * chart's representation, and a lower one with real and imaginary residuals relative to |Z| set
 * side by side. run first checks cannotFollow and throws its reason, then computes FitResiduals
 * from the workspace, fragment and representation, keeps them for both save menus and fills five
 * bar sets. clearResults empties every bar set and drops the residuals, so both save menus then
 * return empty text.
 */
#include "analysis/residuals_window.h"

#include <QLabel>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include "charts/chart_style.h"
#include "support/error.h"
#include "workspace/workspace.h"

namespace quorv::app {
namespace {

const QColor kGreen(0, 128, 0);

}  // namespace

ResidualsWindow::ResidualsWindow(const Workspace& ws, const FragmentSelection& fragment, UserDialogs& dialogs,
                                 QWidget* parent)
    : AnalysisWindow(ws, dialogs, parent, "residualsWindow", "Residuals"), fragment_(fragment)
{
    heading_->setText("Measured minus fitted, relative to the measured value");
    chart_ = addChart();
    chart_->setObjectName("residualsChart");
    setLogFrequencyAxis(chart_->xAxis, "Freq / Hz", 15);
    setDecimalLabels(chart_->yAxis, 12);
    // yAxis2 carries the real-part residuals; run keeps it visible only for the Nyquist
    // representation.
    setDecimalLabels(chart_->yAxis2, 15);
    chart_->yAxis2->setVisible(true);
    // Three sets on one chart: imaginary on the left axis, real on the right axis, and a third set
    // from r.delta on the left axis.
    imBars_ = addBars(chart_->xAxis, chart_->yAxis, Qt::red, 4, 2);
    reBars_ = addBars(chart_->xAxis, chart_->yAxis2, kGreen, 4);
    oneBars_ = addBars(chart_->xAxis, chart_->yAxis, Qt::blue, 4);
    addChartMenu(chart_, "Save Residuals", "Residuals", textDataFilters(),
                 [this] { return residuals_ ? fitResidualsSaveData(*residuals_) : std::string(); });

    auto* modulusHeading =
        new QLabel("Real and imaginary part, measured minus fitted, relative to the measured |Z|", this);
    modulusHeading->setStyleSheet("font-weight: bold");
    layout_->addWidget(modulusHeading);
    modulusChart_ = addChart();
    modulusChart_->setObjectName("modulusResidualsChart");
    setLogFrequencyAxis(modulusChart_->xAxis, "Freq / Hz", 15);
    setDecimalLabels(modulusChart_->yAxis, 12);
    modulusChart_->yAxis->setLabel("Residuals / |Z|, %  (ReZ green, ImZ red)");
    // Side by side: both parts share one axis, so the bars are set apart in pixels.
    modulusReBars_ = addBars(modulusChart_->xAxis, modulusChart_->yAxis, kGreen, 3);
    modulusImBars_ = addBars(modulusChart_->xAxis, modulusChart_->yAxis, Qt::red, 3);
    // With absolute spacing the group puts the two sets 1 pixel apart instead of drawing them on
    // top of each other at the same frequency.
    auto* group = new QCPBarsGroup(modulusChart_);
    group->setSpacingType(QCPBarsGroup::stAbsolute);
    group->setSpacing(1);
    modulusReBars_->setBarsGroup(group);
    modulusImBars_->setBarsGroup(group);
    addChartMenu(modulusChart_, "Save Residuals", "ResidualsModulus", textDataFilters(),
                 [this] { return residuals_ ? modulusResidualsSaveData(*residuals_) : std::string(); });
    resize(900, 750);
}

QString ResidualsWindow::cannotFollow() const
{
    // An empty result here means residuals can be drawn; each non-empty text is the reason shown
    // instead.
    if (ws_.fitted.empty()) return "The fitted spectrum was cleared; fit again to see residuals.";
    // A size mismatch counts as stale even when the flag is unset, e.g. 50 measured points against
    // 48 fitted ones.
    if (ws_.residualsStale || ws_.fitted.size() != ws_.measured.size())
        return "The measured spectrum has changed since the last fit; fit again to see its residuals.";
    return {};
}

void ResidualsWindow::clearResults()
{
    for (QCPBars* b : {imBars_, reBars_, oneBars_, modulusReBars_, modulusImBars_}) b->data()->clear();
    residuals_.reset();
    chart_->replot();
    modulusChart_->replot();
}

void ResidualsWindow::run()
{
    const QString reason = cannotFollow();
    // run refuses with the same reason cannotFollow gives, so nothing is computed from a fitted
    // spectrum that no longer matches the measured one.
    if (!reason.isEmpty()) throw Error(reason.toStdString());
    residuals_ = computeFitResiduals(ws_, fragment_, representation_);
    const FitResiduals& r = *residuals_;
    chart_->yAxis->setLabel(r.leftTitle);
    chart_->yAxis2->setLabel(r.rightTitle);
    const bool nyquist = r.representation == Representation::Nyquist;
    // In Nyquist the left axis is red for the imaginary part and the right green for the real
    // part; otherwise the left axis is blue, like oneBars_, and the right axis is hidden.
    colourAxis(chart_->yAxis, nyquist ? Qt::red : Qt::blue);
    colourAxis(chart_->yAxis2, kGreen);
    chart_->yAxis2->setVisible(nyquist);
    setBars(imBars_, r.frequency, r.deltaIm);
    setBars(reBars_, r.frequency, r.deltaRe);
    setBars(oneBars_, r.frequency, r.delta);
    setBars(modulusReBars_, r.frequency, r.modulusRe);
    setBars(modulusImBars_, r.frequency, r.modulusIm);
    // e.g. 2 undefined residuals give the note "2 measured values of 0 have no relative residual
    // ...".
    if (r.undefinedResiduals > 0)
        setNote(
            QString("%1 measured values of 0 have no relative residual and are drawn as 0.").arg(r.undefinedResiduals));
    for (QCustomPlot* c : {chart_, modulusChart_}) {
        rescaleWithMargin(c);
        c->replot();
    }
}

}  // namespace quorv::app
