#pragma once

#include "report/raster_image.h"
#include "workspace/workspace.h"

namespace quorv {

// The main chart's Nyquist plot of the workspace as a picture: the measured
// spectrum (the set-aside one during fragmentary analysis) as red circles, the
// fitted spectrum as a green line and the simulated one as blue squares, with
// both axes scaled to the data, ticks, numbers and the axis titles.
RgbImage drawNyquistPicture(const Workspace& ws, int width = 520, int height = 400);

}  // namespace quorv
