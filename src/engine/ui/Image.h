#pragma once
// A UI picture: a sprite, a plain colour, or a procedural rounded rectangle / circle with an
// optional soft drop shadow, drawn simple, 9-sliced or filled (horizontal from the left,
// vertical from the bottom, radial 360 from the top clockwise) by `fillAmount`.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Procedural shapes drawn from the UI atlas when no sprite is set.
enum class ImageShape { None, RoundedRect, Circle };

template <>
struct EnumTraits<ImageType> {
    static const EnumInfo* Info();
};
template <>
struct EnumTraits<FillMethod> {
    static const EnumInfo* Info();
};
template <>
struct EnumTraits<ImageShape> {
    static const EnumInfo* Info();
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // null: plain colour or `shape`
    ImageType type = ImageType::Simple;
    ImageShape shape = ImageShape::None;
    float cornerRadius = 24.0f;  // rounded rectangle corners, UI units
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;             // 0..1, used when type is Filled
    bool fillClockwise = true;           // radial fills
    Color shadowColor = Color::Clear();  // alpha 0: no shadow (procedural shapes only)
    Vector2 shadowOffset{0.0f, -10.0f};  // UI units
    float shadowSize = 18.0f;            // softness spread beyond the shape, UI units
    void VisitFields(FieldVisitor& v) override;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float f);
    ImageType Type() const { return type; }
    void SetType(ImageType t) {
        type = t;
        SetVerticesDirty();
    }
    void SetFillMethod(FillMethod m) {
        fillMethod = m;
        SetVerticesDirty();
    }
    void SetShape(ImageShape s, float radius = 24.0f);
    void SetShadow(const Color& c, const Vector2& offset = {0, -10}, float size = 18.0f);

    const Texture* MainTexture() const override;

protected:
    void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override;
};

}  // namespace Engine
