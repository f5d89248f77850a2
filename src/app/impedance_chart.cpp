/*
 * Wraps a QCustomPlot in a widget that holds five curves, indexed by the Series value. The first
 * three curves carry data and are the only ones the legend can show; the two fragment markers are
 * drawn as large squares. setPoints and clear both end in updateLegend, so the legend lists the
 * non-empty measured, fitted and simulated curves in that order. Weight markers are separate plot
 * items: an invisible tracer at a point's coordinates and a bar placed in pixels relative to it,
 * kept in the parallel vectors anchors_ and markers_. Clicks on curves and bars are turned into
 * pointClicked signals.
 */
#include "impedance_chart.h"

#include <QVBoxLayout>
#include <qcustomplot.h>

namespace quorv::app {

ImpedanceChart::ImpedanceChart(QWidget* parent) : QWidget(parent), plot_(new QCustomPlot(this))
{
    setObjectName("impedanceChart");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    QFont labelFont = font();
    labelFont.setPointSize(labelFont.pointSize() + 1);
    // Format "gb" is general notation with beautified powers of ten, so very large or very small
    // impedances show as a mantissa times a power of ten.
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        axis->setLabelFont(labelFont);
        axis->setNumberFormat("gb");
    }

    // The names the legend shows.
    const char* names[] = {"Experimental", "Fitted", "Simulated", "Fragment start", "Fragment end"};
    // The loop index is the Series value: curves_[0] is Measured and curves_[4] is UpperMarker,
    // which curve() relies on when it casts the enum to an index.
    for (int i = 0; i < 5; ++i) {
        curves_[i] = new QCPCurve(plot_->xAxis, plot_->yAxis);
        curves_[i]->setName(names[i]);
    }
    // Measured and simulated points are drawn without connecting lines, as red circles of size 6
    // and blue squares of size 4; only the fitted curve is a line.
    curve(Series::Measured)->setLineStyle(QCPCurve::lsNone);
    curve(Series::Measured)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QColor(200, 30, 30), 6));
    curve(Series::Fitted)->setPen(QPen(QColor(20, 120, 20), 2));
    curve(Series::Simulated)->setLineStyle(QCPCurve::lsNone);
    curve(Series::Simulated)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::blue, Qt::blue, 4));
    curve(Series::LowerMarker)->setLineStyle(QCPCurve::lsNone);
    curve(Series::LowerMarker)
        ->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QColor(0, 128, 0), QColor(0, 255, 0), 8));
    curve(Series::UpperMarker)->setLineStyle(QCPCurve::lsNone);
    curve(Series::UpperMarker)
        ->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QColor(0, 64, 64), QColor(85, 170, 170), 8));
    // The legend names the curves that hold points, so that a simulated curve is never
    // taken for a fit; the fragment markers are not curves of their own.
    plot_->legend->setBrush(QColor(255, 255, 255, 220));
    // Runs before any data is set, so the legend starts hidden.
    updateLegend();
    // Sets the Nyquist axis titles, a bottom scale type and the legend corner before anything is
    // drawn.
    setRepresentation(Representation::Nyquist);
    plot_->setInteraction(QCP::iSelectPlottables, false);
    // index is the data index within the clicked curve. The curve is matched against curves_ to
    // recover its Series; a plottable that is not one of the five emits nothing.
    connect(plot_, &QCustomPlot::plottableClick, this, [this](QCPAbstractPlottable* p, int index, QMouseEvent*) {
        for (int i = 0; i < 5; ++i)
            if (p == curves_[i]) emit pointClicked(static_cast<Series>(i), index);
    });
    // A bar's position in markers_ is the index of the point it was built for in setWeightMarkers,
    // so a click on it is reported as that point of the measured series.
    connect(plot_, &QCustomPlot::itemClick, this, [this](QCPAbstractItem* item, QMouseEvent*) {
        for (size_t i = 0; i < markers_.size(); ++i)
            if (markers_[i] == item) emit pointClicked(Series::Measured, static_cast<int>(i));
    });
}

void ImpedanceChart::clearWeightMarkers()
{
    // Bars first: each hangs on its anchor.
    for (QCPAbstractItem* bar : markers_) plot_->removeItem(bar);
    for (QCPAbstractItem* anchor : anchors_) plot_->removeItem(anchor);
    // Both vectors are emptied, so weightMarkerCount drops to zero and the click handler no longer
    // compares against removed items.
    markers_.clear();
    anchors_.clear();
}

void ImpedanceChart::setWeightMarkers(const PlotPoints& points, const std::vector<double>& weights)
{
    // Old markers are removed first, so calling this again replaces the bars rather than adding to
    // them.
    clearWeightMarkers();
    // Pairs are taken only up to the shorter of the two inputs; for example, 10 points with 8
    // weights give 8 bars and the last two points get none.
    for (size_t i = 0; i < points.size() && i < weights.size(); ++i) {
        auto* anchor = new QCPItemTracer(plot_);
        // tsNone makes the tracer invisible; it only supplies a position in plot coordinates for
        // the bar to hang on.
        anchor->setStyle(QCPItemTracer::tsNone);
        anchor->setSelectable(false);
        anchor->position->setCoords(points.x[i], points.y[i]);
        auto* bar = new QCPItemLine(plot_);
        // Half-height in pixels. Weight 2.6 gives 3, and any weight below 1.5, including zero and
        // negative ones, gives 1. Under the default rounding mode std::nearbyint rounds halves to
        // even, so 2.5 gives 2.
        const double half = std::max(1.0, std::nearbyint(weights[i]));
        bar->setPen(QPen(Qt::blue, 3));
        // With the tracer as parent anchor, the ends' coordinates are pixel offsets from it, so
        // the bar keeps its on-screen length when the axes are zoomed.
        bar->start->setParentAnchor(anchor->position);
        bar->end->setParentAnchor(anchor->position);
        // Pixel y grows downwards, so start lies half above the point and end half below; weight 3
        // draws a bar 6 pixels tall.
        bar->start->setCoords(0, -half);
        bar->end->setCoords(0, half);
        anchors_.push_back(anchor);
        markers_.push_back(bar);
    }
}

QCPCurve* ImpedanceChart::curve(Series series) const { return curves_[static_cast<int>(series)]; }

void ImpedanceChart::setPoints(Series series, const PlotPoints& points)
{
    // QCPCurve takes QVectors. Its setData with keys and values keeps the given order as the
    // curve's sort key, which keeps Nyquist lines in point order.
    QVector<double> x(static_cast<qsizetype>(points.size())), y(static_cast<qsizetype>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        x[static_cast<qsizetype>(i)] = points.x[i];
        y[static_cast<qsizetype>(i)] = points.y[i];
    }
    curve(series)->setData(x, y);
    updateLegend();
}

void ImpedanceChart::clear(Series series)
{
    // Only the data is emptied; the curve object and its style stay, so a later setPoints draws it
    // again as before.
    curve(series)->data()->clear();
    updateLegend();
}

void ImpedanceChart::updateLegend()
{
    // Rebuilt in the curves' order, whatever order they were drawn in.
    plot_->legend->clearItems();
    // The marker series never enter the legend, even when they hold points.
    for (Series s : {Series::Measured, Series::Fitted, Series::Simulated})
        if (!curve(s)->data()->isEmpty()) curve(s)->addToLegend();
    // With no data curve, the legend is hidden rather than shown as an empty box.
    plot_->legend->setVisible(plot_->legend->itemCount() > 0);
}

QStringList ImpedanceChart::legendNames() const
{
    QStringList names;
    // A hidden legend yields an empty list, matching what the user sees.
    if (!plot_->legend->visible()) return names;
    // qobject_cast skips legend items that are not tied to a plottable.
    for (int i = 0; i < plot_->legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(plot_->legend->item(i)))
            names << item->plottable()->name();
    return names;
}

bool ImpedanceChart::hasPoints(Series series) const { return !curve(series)->data()->isEmpty(); }

int ImpedanceChart::pointCount(Series series) const { return curve(series)->data()->size(); }

void ImpedanceChart::setAxisTitles(const QString& left, const QString& bottom)
{
    plot_->yAxis->setLabel(left);
    plot_->xAxis->setLabel(bottom);
}

void ImpedanceChart::setBottomLogarithmic(bool on)
{
    // Scale type and ticker change together, so a logarithmic axis gets ticks at powers of ten and
    // a linear one gets evenly spaced ticks again.
    plot_->xAxis->setScaleType(on ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (on)
        plot_->xAxis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
    else
        plot_->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
}

void ImpedanceChart::setRepresentation(Representation representation)
{
    const RepresentationAxes& axes = representationAxes(representation);
    setAxisTitles(axes.leftTitle, axes.bottomTitle);
    setBottomLogarithmic(axes.bottomLog);
    // A Nyquist plot leaves its upper left corner empty, plots over frequency (high at
    // low frequencies) their upper right one.
    const Qt::Alignment corner =
        representation == Representation::Nyquist ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignTop | Qt::AlignRight;
    // Inset 0 of the axis rect's inset layout holds the legend, so this moves the legend into the
    // corner chosen above.
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, corner);
}

void ImpedanceChart::rescale()
{
    bool any = false;
    for (QCPCurve* c : curves_) any = any || !c->data()->isEmpty();
    // With every curve empty, fixed ranges are used instead: 0.01 to 100000 on a logarithmic
    // bottom axis, which cannot include 0, and 0 to 1 otherwise.
    if (!any) {
        plot_->xAxis->setRange(plot_->xAxis->scaleType() == QCPAxis::stLogarithmic ? QCPRange(0.01, 100000)
                                                                                   : QCPRange(0, 1));
        plot_->yAxis->setRange(0, 1);
        return;
    }
    // The argument true limits the rescale to visible plottables.
    plot_->rescaleAxes(true);
    // scaleRange(1.08) widens a range about its centre by 8% in total, so 0 to 100 becomes -4 to
    // 104. The bottom axis gets this margin only when it is linear.
    if (plot_->xAxis->scaleType() == QCPAxis::stLinear) plot_->xAxis->scaleRange(1.08);
    plot_->yAxis->scaleRange(1.08);
}

void ImpedanceChart::setLeftRange(double min, double max) { plot_->yAxis->setRange(min, max); }

void ImpedanceChart::setBottomRange(double min, double max) { plot_->xAxis->setRange(min, max); }

std::pair<double, double> ImpedanceChart::leftRange() const
{
    return {plot_->yAxis->range().lower, plot_->yAxis->range().upper};
}

std::pair<double, double> ImpedanceChart::bottomRange() const
{
    return {plot_->xAxis->range().lower, plot_->xAxis->range().upper};
}

void ImpedanceChart::replot() { plot_->replot(); }

}  // namespace quorv::app
