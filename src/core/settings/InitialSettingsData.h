#pragma once
// Authored starting amounts for the wallet. Nothing reads it at run time: a fresh install's
// wallet starts at 0/0/0.
#include "core/Scripts.h"
#include "engine/assets/DataAsset.h"

namespace CoreTemplate::Scripts::Core {

class InitialSettingsData : public Engine::DataAsset {
public:
    int money = 0;
    int gems = 0;
    int tickets = 0;

    int Money() const { return money; }
    int Gems() const { return gems; }
    int Tickets() const { return tickets; }

    void VisitFields(Engine::FieldVisitor& v) override {
        Engine::Field(v, "money", money);
        Engine::Field(v, "gems", gems);
        Engine::Field(v, "tickets", tickets);
    }
};

}  // namespace CoreTemplate::Scripts::Core
