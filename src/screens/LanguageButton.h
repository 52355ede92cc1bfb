#pragma once
// One language of the settings' language page: its own name on a pill, and a tick while it is
// the language shown. A tap stores the choice and every keyed text on screen follows at once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace UI {

class LanguageButton : public Engine::Behaviour {
public:
    // Authored.
    std::string code;                        // "pt-BR"
    Engine::Ref<Engine::GameObject> chosen;  // shown while this is the language

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Choose();
};

}  // namespace UI
