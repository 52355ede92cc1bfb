/*
 * Works on RGBA8 pixels in place, in two independent passes. Both copy the source pixels before
 * writing, because each output pixel is computed from several source pixels that would otherwise
 * already be overwritten. Colour is weighted by alpha throughout, so the hidden colour of
 * transparent pixels does not show. Outline width counts pixels of the image as passed in, so
 * shrinking has to come first for the width to hold in the final icon.
 */
#include "IconImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tools {

void DownsampleImage(Engine::Texture& image, int factor) {
    if (factor <= 1) return;
    const int w = image.Width() / factor, h = image.Height() / factor;
    if (w <= 0 || h <= 0) return;
    const int srcW = image.Width();
    // Must be copied before Resize, which changes the pixel storage that the loops still read at
    // the old width.
    const std::vector<uint8_t> src = image.Pixels();
    image.Resize(w, h);
    std::vector<uint8_t>& dst = image.EditPixels();
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const uint8_t* p = &src[(static_cast<size_t>(y * factor + dy) * srcW + x * factor + dx) * 4];
                    float pa = p[3] / 255.0f;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            uint8_t* q = &dst[(static_cast<size_t>(y) * w + x) * 4];
            // Colour divides by the summed alpha but alpha by the whole block: with factor 2, one
            // opaque red pixel and three clear ones give red 255 and alpha 64. A fully clear block
            // gets inv 0, so it becomes transparent black instead of dividing by zero.
            float inv = a > 0 ? 1.0f / a : 0.0f;
            q[0] = static_cast<uint8_t>(std::lround(std::min(255.0f, r * inv)));
            q[1] = static_cast<uint8_t>(std::lround(std::min(255.0f, g * inv)));
            q[2] = static_cast<uint8_t>(std::lround(std::min(255.0f, b * inv)));
            q[3] = static_cast<uint8_t>(std::lround(255.0f * a / n));
        }
}

void OutlineImage(Engine::Texture& image, float width, const Engine::Color& color) {
    if (width <= 0) return;
    const int w = image.Width(), h = image.Height();
    const int reach = static_cast<int>(std::ceil(width + 0.5f));
    const std::vector<uint8_t> src = image.Pixels();
    auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return src[(static_cast<size_t>(y) * w + x) * 4 + 3] / 255.0f;
    };
    std::vector<uint8_t>& dst = image.EditPixels();
    const float oc[3] = {color.r * 255.0f, color.g * 255.0f, color.b * 255.0f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Coverage of the band: the nearest opaque neighbour, softened over the last pixel.
            float band = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Full weight up to width - 0.5, fading to 0 at width + 0.5: for width 4.8
                    // that is 4.3 and 5.3, and reach is 6.
                    float weight = std::clamp(width + 0.5f - d, 0.0f, 1.0f);
                    if (weight > 0) band = std::max(band, alpha(x + dx, y + dy) * weight);
                }
            band *= color.a;
            uint8_t* q = &dst[(static_cast<size_t>(y) * w + x) * 4];
            float a = q[3] / 255.0f;
            // Picture over band: an opaque pixel has a = 1, so the band adds nothing and the pixel
            // stays as it was.
            float outA = a + band * (1.0f - a);
            if (outA <= 0) continue;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint8_t>(std::lround(std::clamp((q[c] * a + oc[c] * band * (1.0f - a)) / outA, 0.0f, 255.0f)));
            q[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
        }
}

}  // namespace Tools
