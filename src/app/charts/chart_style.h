#pragma once

#include <QColor>
#include <QString>
#include <vector>

class QCPAxis;
class QCPBars;
class QCPGraph;
class QCustomPlot;

namespace quorv::app {

// Tick labels with thousands separators and at most `decimals` decimals, trailing
// zeros dropped ("12,345.6789"), on a linear or a logarithmic axis.
void setDecimalLabels(QCPAxis* axis, int decimals, bool logarithmic = false);

// A logarithmic frequency axis with its labels turned by 90 degrees.
void setLogFrequencyAxis(QCPAxis* axis, const QString& title, int decimals);

// Bars of a fixed width in pixels, so that they stay apart on a logarithmic axis
// however many decades it spans.
QCPBars* addBars(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour, double pixelWidth = 4.0,
                 double penWidth = 1.0);
void setBars(QCPBars* bars, const std::vector<double>& x, const std::vector<double>& y);

// Automatic ranges with a margin, so that the tallest bar and the outermost
// point stay inside the axes.
void rescaleWithMargin(QCustomPlot* plot);

// Points only, circles of the given pixel size.
QCPGraph* addPoints(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour, double size = 6.0);

// Colours a value axis' title and labels, as the residual charts do to tell the axes apart.
void colourAxis(QCPAxis* axis, const QColor& colour);

// The background of a chart on the screen; copies and figures use white.
QColor screenBackground();
// Sets a chart's screen background and remembers it, so that a copy drawn on white
// can give it back (the chart itself only hands out a background picture).
void setChartBackground(QCustomPlot* plot, const QColor& colour);
QColor chartBackground(const QCustomPlot* plot);

}  // namespace quorv::app
