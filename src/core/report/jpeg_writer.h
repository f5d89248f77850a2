#pragma once

#include <string>

#include "report/raster_image.h"

namespace quorv {

// The report pictures' encoding: baseline JPEG through libjpeg with its default
// settings at the given quality.
inline constexpr int kReportJpegQuality = 90;

// The JPEG file's bytes; raises quorv::Error when the encoder fails or the image is empty.
std::string encodeJpeg(const RgbImage& image, int quality = kReportJpegQuality);

}  // namespace quorv
