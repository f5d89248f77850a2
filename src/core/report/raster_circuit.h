#pragma once

#include "circuit/board_layout.h"
#include "report/raster_image.h"

namespace quorv {

// The circuit drawing of the board as a picture: the start line, the wires and the
// captions of the layout model, black on white, with a margin around the drawing.
RgbImage drawCircuitPicture(const BoardLayout& board);

}  // namespace quorv
