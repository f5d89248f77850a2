#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "analyses/representations.h"

class QCustomPlot;
class QCPAbstractItem;
class QCPCurve;

namespace quorv::app {

// The main impedance chart: measured points, the fitted line, simulated points and
// the two fragment markers, in one of the three representations. Curves keep the
// stored point order, so a Nyquist line is drawn point after point rather than
// sorted by x.
class ImpedanceChart : public QWidget {
    Q_OBJECT
public:
    explicit ImpedanceChart(QWidget* parent = nullptr);

    enum class Series { Measured, Fitted, Simulated, LowerMarker, UpperMarker };

    void setPoints(Series series, const PlotPoints& points);
    void clear(Series series);
    bool hasPoints(Series series) const;
    // The names of the curves the legend shows, in its order.
    QStringList legendNames() const;
    int pointCount(Series series) const;

    // Axis titles and scales of a representation, then a fresh scaling.
    void setRepresentation(Representation representation);
    void setAxisTitles(const QString& left, const QString& bottom);
    void setBottomLogarithmic(bool on);
    // Automatic scaling of both axes to the drawn points (with a small margin).
    void rescale();
    void setLeftRange(double min, double max);
    void setBottomRange(double min, double max);
    std::pair<double, double> leftRange() const;
    std::pair<double, double> bottomRange() const;
    void replot();

    QCustomPlot* plot() const { return plot_; }

    // Weight markers: a blue bar at each measured point whose height grows with
    // the point's weight (half-height round(w) pixels, at least 1).
    void setWeightMarkers(const PlotPoints& points, const std::vector<double>& weights);
    void clearWeightMarkers();
    int weightMarkerCount() const { return static_cast<int>(markers_.size()); }

signals:
    // A click on a point of a series (or on a weight marker, reported as the
    // measured point it belongs to).
    void pointClicked(Series series, int index);

private:
    QCPCurve* curve(Series series) const;
    void updateLegend();

    QCustomPlot* plot_;
    QCPCurve* curves_[5];
    std::vector<QCPAbstractItem*> markers_;
    std::vector<QCPAbstractItem*> anchors_;
};

}  // namespace quorv::app
