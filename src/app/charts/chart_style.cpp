/*
 * Styles analysis charts: tick labels, logarithmic frequency axes, bars of fixed pixel width,
 * point series, coloured axes, ranges with a margin, and a screen background kept in a dynamic
 * property. Both tickers keep their base class's tick placement and only replace each label with
 * the text from decimalText. chartBackground can return a colour only when it was set through
 * setChartBackground; otherwise it gives white.
 */
#include "charts/chart_style.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace quorv::app {
namespace {

QString decimalText(double value, int decimals)
{
    // The English locale fixes '.' as the decimal point and ',' as the group separator whatever
    // the user's locale is, and the trimming below relies on these. For example, 12345.6789 with 6
    // decimals gives "12,345.678900", trimmed to "12,345.6789".
    QLocale locale(QLocale::English);
    QString text = locale.toString(value, 'f', decimals);
    // Zeros are trimmed only after a decimal point, so 1000 with 0 decimals stays "1,000", and
    // 1000 with 2 decimals goes from "1,000.00" to "1,000".
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    // A small negative value rounds to "-0": -0.0001 with 2 decimals gives "-0.00", trimmed to
    // "-0", and is shown as "0".
    return text == "-0" ? "0" : text;
}

// Both tickers keep their own tick spacing and only write the label.
class DecimalTicker : public QCPAxisTicker {
public:
    explicit DecimalTicker(int decimals) : decimals_(decimals) {}

protected:
    // The locale, format character and precision that QCustomPlot passes are ignored.
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return decimalText(tick, decimals_); }

private:
    int decimals_;
};

class DecimalLogTicker : public QCPAxisTickerLog {
public:
    explicit DecimalLogTicker(int decimals) : decimals_(decimals) {}

protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return decimalText(tick, decimals_); }

private:
    int decimals_;
};

}  // namespace

void setDecimalLabels(QCPAxis* axis, int decimals, bool logarithmic)
{
    // Each call installs a new ticker, which replaces any earlier one, a fixed-step ticker
    // included.
    if (logarithmic)
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new DecimalLogTicker(decimals)));
    else
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new DecimalTicker(decimals)));
}

void setLogFrequencyAxis(QCPAxis* axis, const QString& title, int decimals)
{
    axis->setScaleType(QCPAxis::stLogarithmic);
    setDecimalLabels(axis, decimals, true);
    axis->setTickLabelRotation(90);
    axis->setLabel(title);
}

QCPBars* addBars(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour, double pixelWidth, double penWidth)
{
    auto* bars = new QCPBars(keyAxis, valueAxis);
    // wtAbsolute makes setWidth a width in pixels rather than in key units.
    bars->setWidthType(QCPBars::wtAbsolute);
    bars->setWidth(pixelWidth);
    bars->setBrush(colour);
    // The border is drawn in a darker shade of the fill colour.
    bars->setPen(QPen(colour.darker(130), penWidth));
    return bars;
}

void setBars(QCPBars* bars, const std::vector<double>& x, const std::vector<double>& y)
{
    // A series the analysis left empty (y) draws nothing, whatever the positions.
    const auto n = static_cast<qsizetype>(std::min(x.size(), y.size()));
    // Only the shorter length is used: 5 positions and 3 values give 3 bars.
    bars->setData(QVector<double>(x.begin(), x.begin() + n), QVector<double>(y.begin(), y.begin() + n));
}

QCPGraph* addPoints(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour, double size)
{
    QCustomPlot* plot = keyAxis->parentPlot();
    QCPGraph* graph = plot->addGraph(keyAxis, valueAxis);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, colour, size));
    graph->setPen(QPen(colour));
    return graph;
}

void colourAxis(QCPAxis* axis, const QColor& colour)
{
    axis->setLabelColor(colour);
    axis->setTickLabelColor(colour);
}

void rescaleWithMargin(QCustomPlot* plot)
{
    plot->rescaleAxes();
    // scaleRange grows each range about its centre: a horizontal 0..100 becomes -4..104, and a
    // vertical 0..100 becomes -6..106.
    for (QCPAxis* axis : plot->axisRect()->axes())
        axis->scaleRange(axis->orientation() == Qt::Horizontal ? 1.08 : 1.12);
}

QColor screenBackground() { return QApplication::palette().color(QPalette::Button); }

namespace {
constexpr const char* kBackgroundProperty = "quorvScreenBackground";
}  // namespace

void setChartBackground(QCustomPlot* plot, const QColor& colour)
{
    plot->setBackground(colour);
    // The colour is kept as a dynamic property on the plot object, which chartBackground reads
    // back.
    plot->setProperty(kBackgroundProperty, colour);
}

QColor chartBackground(const QCustomPlot* plot)
{
    const QVariant v = plot->property(kBackgroundProperty);
    // The property is invalid until setChartBackground has been called on this plot.
    return v.isValid() ? v.value<QColor>() : QColor(Qt::white);
}

}  // namespace quorv::app
