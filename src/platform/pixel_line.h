// One-pixel lines straight into a surface of 32-bit pixels: pixel for pixel as QPainter's
// aliased cosmetic pen with square caps draws them, so that the view can draw its lines
// without a painter and still show what one would.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/drawing_context.h"
#include "platform/pixel_arc.h"

namespace vantok {

// Device coordinates within this range are drawn as they are; beyond it (a view zoomed far
// into a large drawing) they are clipped first, so that no fixed-point arithmetic sees values
// it cannot hold.
inline bool IsSafePixel(double v) { return std::fabs(v) <= 1 << 20; }

// Whether a box of device pixels, widened by what a stroke may reach beyond it, misses the
// surface: nothing drawn within it can show.
bool OffPixels(const PixelCanvas& canvas, double left, double top, double right, double bottom);

// The one-pixel line between two whole pixels, both ends included.
void PlotPixelLine(const PixelCanvas& canvas, std::uint32_t colour, int x1, int y1, int x2, int y2);

// A segment between two device points: nothing when it lies off the surface (false), far
// ends clipped first, then the line between the nearest whole pixels.
bool DrawPixelSegment(const PixelCanvas& canvas, std::uint32_t colour, double x1, double y1,
                      double x2, double y2);

// A context's line as the fine raster draws it; false when nothing could show.
bool DrawFineLine(const PixelCanvas& canvas, const DrawingContext::LineCall& call);

}  // namespace vantok
