#pragma once
// The UI's engine module: once per frame, before drawing, it lays out every enabled canvas
// (only rectangles that changed are recomputed), gathers the visible graphics in draw order
// (canvases by sorting order, then sibling order), and fills a UiDrawList with their triangles
// batched by texture and clip rectangle. The renderer draws that list over the 3D scene.
//
// It also owns what all UI shares: the atlas of shapes and glyphs, and the loaded fonts.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/internal/UiAtlas.h"

namespace Engine {

class Canvas;
class Font;
class Graphic;
class RectTransform;

class UiSystem : public System {
public:
    // Before the renderer's drawing in OnRender, so the list is ready when it draws.
    static constexpr int PriorityValue = -100;
    int Priority() const override { return PriorityValue; }

    UiSystem();
    ~UiSystem() override;

    // The live runtime's UI system (created on first use); null without a runtime.
    static UiSystem* Current();

    void OnRender() override;

    // Lays out all canvases and gathers their graphics (also run by the event system before
    // it hit-tests, and by Canvas::ForceUpdateCanvases).
    void UpdateCanvases();
    // UpdateCanvases, then the draw list.
    void BuildDrawList();
    const UiDrawList& DrawList() const { return _list; }
    int DrawCallCount() const { return static_cast<int>(_list.commands.size()); }

    // One visible graphic, in draw order, as gathered by the last UpdateCanvases. Pointers are
    // valid until objects are destroyed; use at once.
    struct Entry {
        Graphic* graphic;
        float alpha;  // product of the canvas groups above
        UiRect clip;  // screen pixels; meaningful when `clipped`
        bool clipped;
        bool blocksRaycasts;  // no group above turned raycasts off
    };
    const std::vector<Entry>& Entries() const { return _entries; }
    // The top-most graphic that catches pointers at a screen point, or null.
    Graphic* Raycast(const Vector2& screenPoint) const;
    // All of them, top-most first (for tests and debugging).
    std::vector<Graphic*> RaycastAll(const Vector2& screenPoint) const;

    UiAtlas& Atlas() { return *_atlas; }
    // Loaded once per path; a missing font logs an error once and falls back to the default.
    std::shared_ptr<Font> GetFont(const std::string& path);
    // A font for characters another font lacks: null (one error) when it cannot be loaded,
    // never the default font in its place.
    Font* GetFallbackFont(const std::string& path);

    // --- canvases register themselves ---------------------------------------------------------
    uint64_t AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);

private:
    void Walk(RectTransform* node, float alpha, bool clipped, UiRect clip, bool blocks, bool parentLaidOut = false);
    void AppendGraphic(const Entry& e);
    void FollowLanguageAndTextSize();

    std::unique_ptr<UiAtlas> _atlas;
    std::map<std::string, std::shared_ptr<Font>> _fonts;
    std::vector<Ref<Canvas>> _canvases;
    uint64_t _nextSerial = 1;
    std::vector<Entry> _entries;
    UiDrawList _list;
    uint32_t _stringsGeneration = 0, _textScaleGeneration = 0;  // what the labels were last laid out for
};

}  // namespace Engine
