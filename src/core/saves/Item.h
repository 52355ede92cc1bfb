#pragma once
// Sample saveable of the application core (not used by the game): the reference for how a
// component takes part in NewSaveManager's passes.
#include "core/Scripts.h"
#include "core/saves/ISaveable.h"
#include "engine/core/Component.h"

namespace CoreTemplate::Scripts {

class Item : public Engine::Behaviour, public Core::Saves::ISaveable {
public:
    void VisitFields(Engine::FieldVisitor& v) override { Engine::Field(v, "_hp", _hp); }
    void Awake() override;
    void OnDestroy() override;

    // Writes "item.hp".
    void SaveData(Engine::SaveWriter& writer) override;
    void LoadData() override {}

    int Hp() const { return _hp; }
    void SetHp(int hp) { _hp = hp; }

private:
    int _hp = 0;
};

}  // namespace CoreTemplate::Scripts
