#pragma once
// Base of everything the UI draws (images, labels). A graphic builds its triangles in its own
// rectangle's units when something about it changed, and the UI system moves them to screen
// pixels and batches them. `color` is the authored colour; a separate tint (pressed or disabled
// buttons) and the canvas groups' alpha multiply it when drawing. `raycastTarget` makes it
// catch pointers.
#include <cstdint>

#include "engine/core/Math.h"

#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class RectTransform;
class Texture;
class UiSystem;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    void VisitFields(FieldVisitor& v) override;

    Color GetColor() const { return color; }
    void SetColor(const Color& c);
    float Alpha() const { return color.a; }
    void SetAlpha(float a);
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }
    // Multiplies the colour when drawing, without touching the authored colour.
    Color Tint() const { return _tint; }
    void SetTint(const Color& t) { _tint = t; }

    RectTransform* rectTransform() const;
    // Rebuild the triangles before the next draw.
    void SetVerticesDirty() { _meshDirty = true; }

    // --- used by the UI system ------------------------------------------------------------
    // The texture the triangles sample (null: plain white) and whether only its alpha counts.
    virtual const Texture* MainTexture() const;
    virtual bool AlphaOnlyTexture() const { return false; }
    // Triangles in screen pixels, rebuilt when the mesh, the layout or the placement changed.
    const UiMesh& WorldMesh();
    // Screen-axis bounds of WorldMesh().
    const UiRect& WorldBounds() const { return _worldBounds; }
    // Whether a screen point hits it (inside its rectangle).
    virtual bool Raycast(const Vector2& screenPoint) const;
    // Counts the rebuilds of WorldMesh(): equal counts, equal triangles.
    uint64_t WorldBuilds() const { return _worldBuilds; }
    // What the UI system drew it with last, and the digest of what that added to the draw
    // list: a graphic drawn the same way again is not hashed again.
    struct DrawnWith {
        uint64_t worldBuilds = ~0ull;
        Color tint{};
        Vector4 uv{0.0f}, clip{0.0f};
        const Texture* texture = nullptr;
        bool alphaOnly = false, packed = false;
        uint64_t digest = 0;
    };
    DrawnWith& LastDrawn() { return _lastDrawn; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Graphic() = default;
    // Fills `mesh` in local units for `rect` (the graphic's own rectangle).
    virtual void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) = 0;
    // Screen pixels per local unit (the canvas scale times any scaling above), for crisp text.
    float PixelScale() const;
    // The live UI system (atlas, fonts); null without a runtime.
    static UiSystem* System();
    // Called when the atlas changed under a mesh being built; rebuild once more.
    bool _rebuildAgain{};

private:
    const UiMesh& LocalMesh();

    bool _meshDirty{true};
    Color _tint{Color::White()};
    UiMesh _local{};
    UiMesh _world{};
    UiRect _worldBounds{};
    uint32_t _layoutSeen{};
    uint32_t _atlasSeen{};
    uint32_t _worldVersionSeen{};
    uint64_t _localBuilds{};
    uint64_t _worldBuiltFrom{~0ull};
    uint64_t _worldBuilds{};
    DrawnWith _lastDrawn{};
    float _scaleSeen{};
};

}  // namespace Engine
