/*
 * Throws a burst of small UI pieces and moves them by simple physics until a time limit. Enabling
 * the object makes the pieces if there are none yet, sets the clock to zero and launches them;
 * each frame then advances the clock, moves the pieces and writes the result to their transforms.
 * The motion is kept in the piece records, and the positions on the transforms are never read
 * back. Once the clock reaches lifetime the pieces are deactivated, not destroyed, ready for the
 * next burst.
 */
#include "screens/UiConfetti.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/ReducedMotion.h"

namespace Panels {

SLURP_COMPONENT(UiConfetti, "UiConfetti");

void UiConfetti::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "count", count);
    Engine::Field(v, "colors", colors);
    Engine::Field(v, "pieceSize", pieceSize);
    Engine::Field(v, "launchSpeed", launchSpeed);
    Engine::Field(v, "gravity", gravity);
    Engine::Field(v, "lifetime", lifetime);
}

void UiConfetti::OnEnable() {
    if (_pieces.empty()) MakePieces();
    _age = 0;
    // Reduced motion: a third of the pieces fly; the rest stay hidden.
    const size_t flying = static_cast<size_t>(Engine::ReducedMotion::Scale(static_cast<int>(_pieces.size())));
    for (size_t i = 0; i < _pieces.size(); ++i) {
        if (i < flying) Launch(_pieces[i]);
        else if (_pieces[i].image) _pieces[i].image->gameObject()->SetActive(false);
    }
}

void UiConfetti::MakePieces() {
    for (int i = 0; i < count; ++i) {
        auto* go = Engine::GameObject::Create("Piece");
        go->transform()->SetParent(transform(), false);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetSizeDelta(pieceSize);
        auto* image = go->AddComponent<Engine::Image>();
        image->SetShape(Engine::ImageShape::RoundedRect, pieceSize.x * 0.3f);
        image->SetRaycastTarget(false);
        // Colours repeat in list order: with the four defaults, piece 4 gets colour 0 again. An
        // empty list leaves the image's own colour.
        if (!colors.empty()) image->SetColor(colors[static_cast<size_t>(i) % colors.size()]);
        _pieces.push_back({Engine::Ref<Engine::Image>(image), {}, {}, 0, 0, 0});
    }
}

// From two launchers at the lower corners, thrown up and inwards.
void UiConfetti::Launch(Piece& p) {
    if (p.image) p.image->gameObject()->SetActive(true);
    auto* rt = GetComponent<Engine::RectTransform>();
    Engine::Vector2 half = rt ? Engine::Vector2(rt->Rect().width, rt->Rect().height) * 0.5f : Engine::Vector2(540, 960);
    bool left = _random.Value() < 0.5f;
    p.position = {left ? -half.x : half.x, -half.y * 0.6f};
    float speed = launchSpeed * _random.Range(0.55f, 1.0f);
    // At the default launchSpeed a piece leaves at 1430 to 2600 units a second.
    float angle = Engine::Mathf::Deg2Rad * _random.Range(58.0f, 82.0f);
    p.velocity = {std::cos(angle) * speed * (left ? 1.0f : -1.0f), std::sin(angle) * speed};
    p.angle = _random.Range(0.0f, 360.0f);
    p.spin = _random.Range(-540.0f, 540.0f);
    p.flutter = _random.Range(0.0f, 6.28f);
    if (p.image) p.image->gameObject()->SetActive(true);
    // Placed at once, so a reused piece does not show where its last flight ended.
    Place(p);
}

void UiConfetti::Update() {
    if (_age >= lifetime) return;
    float dt = Engine::Time::UnscaledDeltaTime();
    _age += dt;
    bool over = _age >= lifetime;
    for (auto& p : _pieces) {
        if (!p.image) continue;
        if (over) {
            p.image->gameObject()->SetActive(false);
            continue;
        }
        p.velocity.y -= gravity * dt;
        // The min stops the factor at 0, so a frame longer than half a second halts a piece
        // instead of reversing it. With the default gravity the fall levels off near 1500 / 2 =
        // 750 units a second.
        p.velocity *= 1.0f - std::min(1.0f, 2.0f * dt);  // air drag, so pieces drift down slowly
        p.flutter += dt * 7.0f;
        // The sway is added to this step only, never stored in the velocity, so the drag does not
        // damp it.
        p.position += (p.velocity + Engine::Vector2(std::sin(p.flutter) * 90.0f, 0.0f)) * dt;
        p.angle += p.spin * dt;
        Place(p);
    }
}

void UiConfetti::Place(Piece& p) {
    if (!p.image) return;
    auto* rt = p.image->GetComponent<Engine::RectTransform>();
    rt->SetAnchoredPosition(p.position);
    // A flat piece turning in the air: its width shrinks and grows with the flutter.
    float flip = 0.35f + 0.65f * std::fabs(std::cos(p.flutter * 0.7f));
    p.image->transform()->SetLocalScale({flip, 1.0f, 1.0f});
    p.image->transform()->SetLocalEulerAngles({0, 0, p.angle});
}

}  // namespace Panels
