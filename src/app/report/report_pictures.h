#pragma once

#include <QImage>

#include "report/raster_image.h"

namespace quorv::app {

// A picture the window rendered, as the 24-bit image the report's JPEG writer takes.
RgbImage toRgbImage(const QImage& image);

}  // namespace quorv::app
