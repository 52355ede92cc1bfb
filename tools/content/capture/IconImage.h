#pragma once
// Finishing steps for captured pictures: the camera draws at a multiple of the icon size and
// the picture is shrunk with a box filter (smooth edges without relying on MSAA in render
// targets), then an outline of the silhouette makes small icons read on any card colour.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Tools {

// Shrinks `image` (RGBA8, straight alpha) by the whole factor `factor` (>= 1): each output pixel
// averages factor x factor source pixels weighted by their alpha, so a transparent background's
// colour never bleeds into the edges. Sizes that do not divide evenly drop the last columns/rows.
void DownsampleImage(Engine::Texture& image, int factor);

// Puts a band of `color` `width` pixels wide around everything that is not transparent,
// anti-aliased, under the picture. width <= 0 changes nothing.
void OutlineImage(Engine::Texture& image, float width, const Engine::Color& color);

}  // namespace Tools
