// Fragmentary analysis (the two bound scroll bars and their markers) and point
// editing: point coordinates and point deletion.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <qcustomplot.h>

#include "analysis/residuals_window.h"
#include "charts/plot_settings_panel.h"
#include "impedance_chart.h"
#include "main_window.h"
#include "support/constants.h"

namespace quorv::app {
namespace {

using Series = ImpedanceChart::Series;

// Page size of the bound scroll bars.
constexpr int kBoundPageStep = 4;

// Builds a 14 by 14 label filled with the given colour and a grey border; createFragmentBar puts
// one in front of each bound scroll bar as its colour key.
QLabel* swatch(QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(14, 14);
    label->setStyleSheet(QString("background: %1; border: 1px solid #404040").arg(colour.name()));
    return label;
}

QString general5(double value) { return QString::number(value, 'g', 5); }

}  // namespace

// Builds the fragment bar (an end button and two bound scroll bars) and the point-information box
// on the chart, both hidden at first, and wires the fragment and point tool actions. chart_ must
// already exist, and the four named actions must be among the window's children, because each
// findChild result is used directly.
QWidget* MainWindow::createFragmentBar(QWidget* parent)
{
    fragmentBar_ = new QWidget(parent);
    fragmentBar_->setObjectName("fragmentBar");
    auto* row = new QHBoxLayout(fragmentBar_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* end = new QPushButton("(x)", fragmentBar_);
    end->setObjectName("endFragmentButton");
    end->setToolTip("End fragmentary analysis");
    end->setFixedWidth(32);
    // Like every handler in this file, the work runs inside runCommand rather than straight from
    // the signal.
    connect(end, &QPushButton::clicked, this, [this] { runCommand([this] { endFragmentaryAnalysis(); }); });
    row->addWidget(end);
    // Adds a colour swatch and a stretching horizontal scroll bar to the row, and sends the bar's
    // valueChanged position to the given member handler through runCommand. The bar is returned so
    // the caller can keep it in lowerBound_ or upperBound_.
    auto bound = [this, row](const char* name, const QColor& colour, void (MainWindow::*handler)(int)) {
        row->addWidget(swatch(fragmentBar_, colour));
        auto* bar = new QScrollBar(Qt::Horizontal, fragmentBar_);
        bar->setObjectName(name);
        // A click in the trough moves the bound by kBoundPageStep positions, for example from 5 to
        // 9.
        bar->setPageStep(kBoundPageStep);
        connect(bar, &QScrollBar::valueChanged, this,
                [this, handler](int p) { runCommand([this, handler, p] { (this->*handler)(p); }); });
        // Stretch 1 on both bars gives them equal shares of the spare width after the fixed-size
        // button and swatches.
        row->addWidget(bar, 1);
        return bar;
    };
    lowerBound_ = bound("lowerBoundBar", QColor(0, 255, 0), &MainWindow::moveLowerBound);
    upperBound_ = bound("upperBoundBar", QColor(85, 170, 170), &MainWindow::moveUpperBound);
    // syncFragmentBar shows the bar only while ws_.fragmentMode is set.
    fragmentBar_->hide();

    // Point information, in the chart's upper left corner.
    auto* info = new QWidget(chart_);
    info->setObjectName("pointInformation");
    // The box is a child of chart_ at a fixed offset, not part of any layout, so it stays in the
    // chart's upper left whatever the chart's size.
    info->move(70, 6);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"pointXLabel", "pointYLabel", "pointFrequencyLabel"};
    // Index 0 is X, 1 is Y and 2 is frequency. Later code reaches the box through
    // pointInfoLabels_[0]->parentWidget(), so the labels must stay children of info.
    for (int i = 0; i < 3; ++i) {
        pointInfoLabels_[i] = new QLabel(info);
        pointInfoLabels_[i]->setObjectName(names[i]);
        pointInfoLabels_[i]->setStyleSheet("color: maroon; background: white; font-weight: bold");
        infoRow->addWidget(pointInfoLabels_[i]);
    }
    // showPointInformation shows it; turning the coordinates tool off clears and hides it again.
    info->hide();

    // Both the menu action and the tool start the same command; startFragmentaryAnalysis returns
    // at once if fragment mode is already on.
    connect(findChild<QAction*>("fragmentaryAnalysisAction"), &QAction::triggered, this,
            [this] { runCommand([this] { startFragmentaryAnalysis(); }); });
    connect(findChild<QAction*>("fragmentaryAnalysisTool"), &QAction::triggered, this,
            [this] { runCommand([this] { startFragmentaryAnalysis(); }); });
    // Checkable so that setPointDeletion and setPointCoordinates can mirror the tool's state with
    // setChecked.
    for (const char* name : {"deletePointTool", "pointCoordinatesTool"}) findChild<QAction*>(name)->setCheckable(true);
    connect(findChild<QAction*>("deletePointTool"), &QAction::triggered, this,
            [this] { runCommand([this] { togglePointDeletion(); }); });
    connect(findChild<QAction*>("pointCoordinatesTool"), &QAction::triggered, this,
            [this] { runCommand([this] { togglePointCoordinates(); }); });
    return fragmentBar_;
}

void MainWindow::syncFragmentBar()
{
    // Does nothing until createFragmentBar has built the bar.
    if (!fragmentBar_) return;
    fragmentBar_->setVisible(ws_.fragmentMode);
    if (!ws_.fragmentMode) return;
    // Without the blockers, setRange and setValue would emit valueChanged, call moveLowerBound or
    // moveUpperBound, and come back here.
    const QSignalBlocker lowerBlock(lowerBound_), upperBlock(upperBound_);
    const int n = static_cast<int>(ws_.setAside.size());
    // Positions are 1-based over the set-aside spectrum: with 20 set-aside points both bars run
    // from 1 to 20.
    for (QScrollBar* bar : {lowerBound_, upperBound_}) bar->setRange(1, n);
    // The bars are set from fragment_, not left at the dragged value, so they show the bounds
    // fragment_ holds after a move.
    lowerBound_->setValue(fragment_.lower());
    upperBound_->setValue(fragment_.upper());
}

void MainWindow::showFragmentMarkers()
{
    // Outside fragment mode the markers stay as redraw cleared them.
    if (!ws_.fragmentMode) return;
    const PlotPoints all = drawnMeasuredPoints(ws_, representation_);
    // Turns a 1-based position into a one-point series: position 3 takes the third drawn point. A
    // position of 0 wraps k to the largest size_t, and any position past the end fails the size
    // check too, so the series comes back empty and the marker vanishes.
    auto one = [&all](int position) {
        PlotPoints p;
        const auto k = static_cast<size_t>(position - 1);
        if (k < all.size()) {
            p.x.push_back(all.x[k]);
            p.y.push_back(all.y[k]);
        }
        return p;
    };
    chart_->setPoints(Series::LowerMarker, one(fragment_.lower()));
    chart_->setPoints(Series::UpperMarker, one(fragment_.upper()));
    chart_->replot();
}

void MainWindow::startFragmentaryAnalysis()
{
    // Starting a second time changes nothing.
    if (ws_.fragmentMode) return;
    fragment_.start(ws_);
    // The point tools and weight editing are switched off before the bar appears.
    setPointDeletion(false);
    setPointCoordinates(false);
    // The guard skips setWeightEditing(false), with its marker clearing and replot, when editing
    // is already off.
    if (weightEditing_) setWeightEditing(false);
    availability_.fragmentStarted();
    // Sizes the bars to the set-aside spectrum before redraw places the markers.
    syncFragmentBar();
    redraw(representation_);
}

void MainWindow::endFragmentaryAnalysis()
{
    if (!ws_.fragmentMode) return;
    // If fragment_.end clears ws_.fragmentMode, the redraw below reaches syncFragmentBar through
    // afterSeriesChanged, which then hides the bar.
    fragment_.end(ws_);
    // Residuals of a fragment mean nothing for the whole spectrum.
    residualsWindow_->hide();
    redraw(representation_);
    // Runs after redraw, so context() reflects the series as just redrawn.
    availability_.fragmentEnded(context());
}

// fragment_ takes the new position first. syncFragmentBar then writes fragment_'s bounds back with
// signals blocked, the markers move, and the availability state and analysis windows learn of the
// new fragment. The series themselves are not redrawn.
void MainWindow::moveLowerBound(int position)
{
    fragment_.moveLower(ws_, position);
    syncFragmentBar();
    showFragmentMarkers();
    availability_.fragmentMoved();
    notifyAnalysisWindows();
}

// Same steps as moveLowerBound, for the upper bound.
void MainWindow::moveUpperBound(int position)
{
    fragment_.moveUpper(ws_, position);
    syncFragmentBar();
    showFragmentMarkers();
    availability_.fragmentMoved();
    notifyAnalysisWindows();
}

void MainWindow::togglePointDeletion() { setPointDeletion(!pointDeletion_); }

void MainWindow::togglePointCoordinates() { setPointCoordinates(!pointCoordinates_); }

// Deletion, coordinates and weight editing are kept exclusive: turning one on turns the other two
// off. Calling setPointCoordinates(false) here cannot recurse, because only the "on" branch calls
// back.
void MainWindow::setPointDeletion(bool on)
{
    if (on) {
        setPointCoordinates(false);
        if (weightEditing_) setWeightEditing(false);
        // Clicks on points must not rescale the axis under the pointer.
        plotSettings_->setLeftAuto(false);
    }
    pointDeletion_ = on;
    findChild<QAction*>("deletePointTool")->setChecked(on);
    // The cross cursor stays while any of the three tools is active.
    chart_->setCursor(pointDeletion_ || pointCoordinates_ || weightEditing_ ? Qt::CrossCursor : Qt::ArrowCursor);
}

void MainWindow::setPointCoordinates(bool on)
{
    if (on) {
        setPointDeletion(false);
        if (weightEditing_) setWeightEditing(false);
        // Clicks on points must not rescale the axis under the pointer.
        plotSettings_->setLeftAuto(false);
    }
    pointCoordinates_ = on;
    findChild<QAction*>("pointCoordinatesTool")->setChecked(on);
    chart_->setCursor(pointDeletion_ || pointCoordinates_ || weightEditing_ ? Qt::CrossCursor : Qt::ArrowCursor);
    // Turning the tool off clears and hides the box, so no stale values remain on the chart.
    if (!on) {
        for (QLabel* l : pointInfoLabels_) l->clear();
        pointInfoLabels_[0]->parentWidget()->hide();
    }
}

// series is the chart's Series number as an int, and index is the point's position in that drawn
// series. The points are rebuilt with the same builders redraw uses, so the index selects the same
// point. A marker series gives an empty set and nothing is shown.
void MainWindow::showPointInformation(int series, int index)
{
    const auto s = static_cast<Series>(series);
    const PlotPoints points = s == Series::Measured    ? drawnMeasuredPoints(ws_, representation_)
                              : s == Series::Fitted    ? fittedPoints(ws_.fitted, ws_.measured, representation_)
                              : s == Series::Simulated ? simulatedPoints(ws_.simulated, representation_)
                                                       : PlotPoints{};
    const auto k = static_cast<size_t>(index);
    // The sign test on index comes before k is trusted; k alone would wrap a negative index to a
    // huge value.
    if (index < 0 || k >= points.size()) return;
    pointInfoLabels_[0]->setText("X = " + general5(points.x[k]));
    pointInfoLabels_[1]->setText("Y = " + general5(points.y[k]));
    // The frequency is the news only in the Nyquist plot; elsewhere it is X.
    if (representation_ == Representation::Nyquist) {
        // Measured indexes are looked up in the set-aside spectrum during fragment mode, while
        // fitted indexes always use ws_.measured. Frequencies are never negative, so f = -1 means
        // no frequency was found and the label keeps its text.
        const MeasuredSpectrum& measured = ws_.fragmentMode ? ws_.setAside : ws_.measured;
        double f = -1;
        if (s == Series::Measured && k < measured.size()) f = hertzFrequency(measured.omega[k]);
        if (s == Series::Fitted && k < ws_.measured.size()) f = hertzFrequency(ws_.measured.omega[k]);
        if (s == Series::Simulated && k < ws_.simulated.size()) f = ws_.simulated.freq[k];
        if (f >= 0) pointInfoLabels_[2]->setText("Freq = " + general5(f));
    }
    QWidget* info = pointInfoLabels_[0]->parentWidget();
    // adjustSize fits the box to the new texts, and raise keeps it above the plot.
    info->adjustSize();
    info->show();
    info->raise();
}

}  // namespace quorv::app
