#pragma once
// Gives the Image on its object a picture from a PNG under the assets folder (the stars of the
// level-complete screen), loaded when the object is first created. A missing file logs an
// error naming it (Sprite::Load) and the image keeps drawing its plain colour.
#include <string>

#include "engine/core/Component.h"

namespace Panels {

class SpriteImage : public Engine::Behaviour {
public:
    static constexpr int ExecutionOrder = -400;  // before anything reads the image

    // Authored: asset path of the PNG ("UI/Screens/Star.png").
    std::string sprite;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace Panels
