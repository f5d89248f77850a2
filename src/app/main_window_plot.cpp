// The impedance chart's representations and the curve-clearing commands.
#include <QApplication>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "impedance_chart.h"
#include "main_window.h"
#include "workspace/axis_limits.h"

namespace quorv::app {
namespace {

using Series = ImpedanceChart::Series;

}  // namespace

// Records the representation, clears all five chart series, refills those the workspace has data
// for, scales the axes, restores the fragment markers and replots. afterSeriesChanged then updates
// modes and availability.
void MainWindow::redraw(Representation representation)
{
    representation_ = representation;
    // Weight markers are placed at the coordinates of the previous representation, so editing is
    // ended before the switch.
    if (weightEditing_) setWeightEditing(false);
    chart_->setRepresentation(representation);
    // Only the series that hold points are refilled, from the workspace.
    const bool measured = ws_.measuredPresent() || (ws_.fragmentMode && !ws_.setAside.empty());
    const bool fitted = !ws_.fitted.empty();
    const bool simulated = !ws_.simulated.empty();
    // The markers are cleared with the curves; showFragmentMarkers adds them back only in fragment
    // mode.
    for (Series s : {Series::Measured, Series::Fitted, Series::Simulated, Series::LowerMarker, Series::UpperMarker})
        chart_->clear(s);
    if (measured) chart_->setPoints(Series::Measured, drawnMeasuredPoints(ws_, representation));
    if (fitted) chart_->setPoints(Series::Fitted, fittedPoints(ws_.fitted, ws_.measured, representation));
    if (simulated) chart_->setPoints(Series::Simulated, simulatedPoints(ws_.simulated, representation));
    scaleAxes();
    keepEqualScale();
    showFragmentMarkers();
    chart_->replot();
    afterSeriesChanged();
}

// Sets ws_.autoScale only when neither the measured curve (the set-aside one in fragment mode) nor
// the simulated curve needs fixed axes, then rescales and replots.
void MainWindow::applyAxisRule()
{
    const MeasuredSpectrum& measured = ws_.fragmentMode ? ws_.setAside : ws_.measured;
    ws_.autoScale =
        !needsFixedAxes(measured.re, measured.negIm) && !needsFixedAxes(ws_.simulated.re, ws_.simulated.negIm);
    scaleAxes();
    keepEqualScale();
    chart_->replot();
}

// Always autoscales first. In Nyquist with autoScale off, padded limits from the drawn values
// override it. In Phase, a left range narrower than 0.01 is widened by 0.015 on each side: 0.5 to
// 0.505 becomes 0.485 to 0.52.
void MainWindow::scaleAxes()
{
    chart_->rescale();
    if (representation_ == Representation::Nyquist && !ws_.autoScale) {
        // Fixed limits from the drawn values: the measured curve's, then the simulated
        // curve's, which win.
        auto fix = [this](const PlotPoints& p) {
            // An empty curve leaves the current limits unchanged.
            if (p.size() == 0) return;
            auto [yLo, yHi] = paddedRange(p.y);
            auto [xLo, xHi] = paddedRange(p.x);
            chart_->setLeftRange(yLo, yHi);
            chart_->setBottomRange(xLo, xHi);
        };
        if (chart_->hasPoints(Series::Measured)) fix(drawnMeasuredPoints(ws_, representation_));
        // The simulated curve is fixed second, so its limits overwrite the measured curve's.
        if (chart_->hasPoints(Series::Simulated)) fix(simulatedPoints(ws_.simulated, representation_));
    } else if (representation_ == Representation::Phase) {
        auto [lo, hi] = chart_->leftRange();
        if (hi - lo < 0.01) chart_->setLeftRange(lo - 0.015, hi + 0.015);
    }
}

// With measured points drawn and Simulation not both enabled and checked, the window moves to
// Fitting; selectMode runs only when the mode differs, otherwise the radio button is just checked.
// Each series then reports drawn or cleared to availability_. measuredDrawn gets a fresh
// context(), since selectMode may have changed it.
void MainWindow::afterSeriesChanged()
{
    AvailabilityContext c = context();
    if (c.measuredPoints) {
        if (!simulationMode_->isEnabled() || !simulationMode_->isChecked()) {
            if (ws_.mode != WorkMode::Fitting)
                selectMode(WorkMode::Fitting);
            else
                fittingMode_->setChecked(true);
        }
        // Passes a fresh context() here, since selectMode above may have changed it.
        availability_.measuredDrawn(context());
    } else {
        if (weightEditing_) setWeightEditing(false);
        availability_.measuredCleared();
    }
    if (c.fittedPoints)
        availability_.fittedDrawn(c);
    else
        availability_.fittedCleared();
    if (c.simulatedPoints)
        availability_.simulatedDrawn(c);
    else
        availability_.simulatedCleared();
    syncFragmentBar();
    notifyAnalysisWindows();
}

void MainWindow::showNyquistPlot() { redraw(Representation::Nyquist); }

void MainWindow::showModulusPlot() { redraw(Representation::Modulus); }

void MainWindow::showPhasePlot() { redraw(Representation::Phase); }

// Leaves fragment mode and empties every spectrum before afterSeriesChanged, so every series
// reports cleared; the window then ends in Simulation mode.
void MainWindow::clearGraph()
{
    ws_.fragmentMode = false;
    ws_.setAside.clear();
    ws_.measured.clear();
    ws_.fitted.clear();
    ws_.simulated.clear();
    for (Series s : {Series::Measured, Series::Fitted, Series::Simulated, Series::LowerMarker, Series::UpperMarker})
        chart_->clear(s);
    applyAxisRule();
    afterSeriesChanged();
    availability_.clearGraph();
    simulationMode_->setChecked(true);
    // switchToSimulation runs only when the mode is not already Simulation.
    if (ws_.mode != WorkMode::Simulation) switchToSimulation();
    setDeviationWarning(false);
}

// After confirmation, drops the measured and fitted curves and fragment mode but keeps the
// simulated curve. Weighting returns to Amplitude.
void MainWindow::clearMeasuredCurve()
{
    if (!dialogs_->confirm(this, "Delete", "Delete experimental curve?")) return;
    ws_.fragmentMode = false;
    ws_.setAside.clear();
    ws_.measured.clear();
    ws_.fitted.clear();
    for (Series s : {Series::Measured, Series::Fitted, Series::LowerMarker, Series::UpperMarker}) chart_->clear(s);
    applyAxisRule();
    afterSeriesChanged();
    availability_.measuredCurveDeleted(ws_.simulatedPresent());
    simulationMode_->setChecked(true);
    if (ws_.mode != WorkMode::Simulation) switchToSimulation();
    setDeviationWarning(false);
    weightingButton(Weighting::Amplitude)->setChecked(true);
}

// Only the fitted curve and the two markers are removed; the measured and simulated curves stay.
void MainWindow::clearFittedCurve()
{
    if (!dialogs_->confirm(this, "Delete", "Delete fitted curve?")) return;
    ws_.fitted.clear();
    for (Series s : {Series::Fitted, Series::LowerMarker, Series::UpperMarker}) chart_->clear(s);
    applyAxisRule();
    afterSeriesChanged();
    availability_.fittedCurveDeleted();
}

void MainWindow::clearSimulatedCurve()
{
    if (!dialogs_->confirm(this, "Delete", "Delete simulated curve?")) return;
    ws_.simulated.clear();
    chart_->clear(Series::Simulated);
    applyAxisRule();
    afterSeriesChanged();
    availability_.simulatedCurveDeleted();
}

}  // namespace quorv::app
