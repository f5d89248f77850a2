#pragma once

class QCustomPlot;

namespace quorv::app {

// Equal scale on the bottom and the left axis: one Ohm covers as many pixels
// across as up, so that a semicircle is drawn round. Both minima stay; the axis
// that would be squeezed gets the larger maximum. Logarithmic axes are left as they are.
void applyEqualScale(QCustomPlot* plot);

}  // namespace quorv::app
