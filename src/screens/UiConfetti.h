#pragma once
// Celebration confetti on the UI: every time its object is enabled, `count` small rounded
// pieces burst up from the lower part of its rectangle, tumble and fall out of sight. Runs on
// real time, so it plays during a pause too. The pieces are children made on first use.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace Panels {

class UiConfetti : public Engine::Behaviour {
public:
    // Authored.
    int count = 70;
    std::vector<Engine::Color> colors{Engine::Color(1, 0.82f, 0.25f, 1), Engine::Color(1, 0.35f, 0.45f, 1),
                                      Engine::Color(0.3f, 0.8f, 1, 1), Engine::Color(0.45f, 0.9f, 0.4f, 1)};
    Engine::Vector2 pieceSize{22.0f, 34.0f};  // UI units
    float launchSpeed = 2600.0f;              // UI units per second, upwards at most
    float gravity = 1500.0f;                  // UI units per second squared
    float lifetime = 4.5f;                    // seconds until the pieces are hidden

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    bool Playing() const { return _age < lifetime; }

private:
    struct Piece {
        Engine::Ref<Engine::Image> image;
        Engine::Vector2 position, velocity;  // UI units in this rectangle, from its centre
        float angle = 0, spin = 0;           // degrees, degrees per second
        float flutter = 0;                   // phase of the sideways sway
    };
    void MakePieces();
    void Launch(Piece& p);
    void Place(Piece& p);

    std::vector<Piece> _pieces;
    Engine::RandomStream _random{20240611u};
    float _age = 1e9f;
};

}  // namespace Panels
