// The raster scan and its per-pixel stages.
#pragma once

#include "core/picture/picture.h"

namespace gc {

// Clears Picture1, draws the brush parameters and paints every position.
void RenderField(Picture& f);

// Per-pixel stages, in the order the scan calls them.
void OrbitCentre(Picture& f);
void FieldValue(Picture& f);
void ShapeChannels(Picture& f);
void ColourIndex(Picture& f);
void BrushStage(Picture& f);

}  // namespace gc
