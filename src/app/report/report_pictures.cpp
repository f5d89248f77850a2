#include "report/report_pictures.h"

#include <cstring>

namespace quorv::app {

RgbImage toRgbImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto rowBytes = static_cast<size_t>(rgb.width()) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(rgb.height()));
    // Qt pads each scan line to four bytes; the report's image has no padding.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y), rgb.constScanLine(y), rowBytes);
    return RgbImage::fromPixels(rgb.width(), rgb.height(), std::move(pixels));
}

}  // namespace quorv::app
