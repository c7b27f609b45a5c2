// The samplers that build a rotated and scaled view of an image: nearest-neighbour (fast,
// used while the view moves) and area-averaged squares (smooth). Samples that fall outside
// the source take the backdrop colour. Pieces of rows go to the workers; every pixel's bytes
// are the same on any number of threads.
#pragma once

#include "platform/Workers.h"
#include "raster/CScaleImage.h"
#include "raster/TMTC.h"

#include <cstdint>
#include <vector>

namespace pv {

// Destination pixel (j, i) takes source pixel ((x >> 16), (y >> 16)) of the rotated walk that
// starts at the destination centre mapped to (offsetX, offsetY) of the source, stepping
// scale · (cos, sin) per pixel; samples outside the source take the backdrop colour.
void RotatedNearestView(const Workers &workers, const TMTC &source, TMTC &dest, uint32_t backdrop, double offsetX,
                        double offsetY, double scale, double angle);
// The same for a sub-rectangle of the destination, whose centre is still the whole
// destination's; pixels outside the destination are skipped.
void RotatedNearestView(const Workers &workers, const TMTC &source, TMTC &dest, uint32_t backdrop, SExtent rect,
                        double offsetX, double offsetY, double scale, double angle);
// The source pixels an upright nearest view (angle 0) samples: destination column j shows
// source column columns[j], destination row i source row rows[i]; -1 where it shows the
// backdrop.
void NearestViewGrid(int32_t destW, int32_t destH, int32_t sourceW, int32_t sourceH, double offsetX, double offsetY,
                     double scale, std::vector<int32_t> &columns, std::vector<int32_t> &rows);
// Each destination pixel of rect is the area average of the source square of side 1 / zoom
// around its rotated centre (16.16); false when rect misses the destination.
bool RotatedAreaView(const Workers &workers, TMTC &dest, const TMTC &source, CScaleImageTMTC &resampler,
                     uint32_t backdrop, double zoom, double angle, SExtent rect, double offsetX, double offsetY);

} // namespace pv
