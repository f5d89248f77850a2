#include "charts/equal_scale.h"

#include <algorithm>
#include <qcustomplot.h>

namespace quorv::app {

void applyEqualScale(QCustomPlot* plot)
{
    // The axis rect gets its final size from a layout pass.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QRect area = plot->axisRect()->rect();
    if (area.width() <= 0 || area.height() <= 0) return;
    QCPAxis* x = plot->xAxis;
    QCPAxis* y = plot->yAxis;
    // Pixels per unit mean nothing on a logarithmic axis.
    if (x->scaleType() != QCPAxis::stLinear || y->scaleType() != QCPAxis::stLinear) return;
    const double perPixel = std::max(x->range().size() / area.width(), y->range().size() / area.height());
    x->setRange(x->range().lower, x->range().lower + perPixel * area.width());
    y->setRange(y->range().lower, y->range().lower + perPixel * area.height());
}

}  // namespace quorv::app
