#pragma once
// What the UI toolkit hands the renderer each frame: textured, coloured triangles in screen
// pixels (origin bottom-left, y up, as the canvas lays them out), batched by texture and clip
// rectangle, in draw order. The renderer draws it over the 3D scene with alpha blending
// (premultiplied = false) and no depth test. A null texture means plain white.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Texture;

struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;        // 0..1, v = 0 at the texture's top row
    uint32_t color;    // RGBA8, r in the lowest byte
};

struct UiDrawCommand {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Scissor in screen pixels (x, y, width, height; y from the bottom); width < 0: no clip.
    Vector4 clip{0, 0, -1, -1};
    // Text drawn from a single-channel signed-distance or coverage atlas uses the alpha of
    // the texture only; other images use all four channels.
    bool alphaOnlyTexture = false;
};

// One graphic's share of the list, in draw order: who drew it, a digest of what it drew (its
// triangles, colours, texture and clip) and its screen bounds. The renderer compares two
// frames' items to redraw only the part of the screen that changed.
struct UiDrawItem {
    const void* graphic = nullptr;
    uint64_t digest = 0;
    Vector4 bounds{0, 0, 0, 0};  // x, y, width, height in screen pixels (y from the bottom)
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    std::vector<UiDrawItem> items;
    // Sampled by every command where a vertex's u is 2 or more (at u - 2): the UI atlas's
    // pictures page, so copied pictures batch with the text and shapes of the UI atlas.
    const Texture* pictures = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        items.clear();
        pictures = nullptr;
    }
};

}  // namespace Engine
