#pragma once
// The free-grant pop-up. It is active when the game scene loads: at the required level of one
// of its boosters, the first time that level's scene loads in this save, it shows the booster
// and puts its authored amount into the stock (added to what the player already holds, so
// bought boosters are never lost) and marks the grant given ("<Type>-got"). Otherwise it
// closes at once. Its button closes it; the backdrop blocks clicks beneath while it is open.
#include <memory>
#include <string>
#include <vector>

#include "core/panels/Panel.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "hud/boosters/BoosterData.h"

namespace UI {

class GetBonusPanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    Engine::Ref<Engine::Label> ribbonText;
    Engine::Ref<Engine::Label> titleText;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> countText;  // "x{0}"
    Engine::Ref<Engine::Label> description;
    Engine::Ref<Engine::Button> button;  // the main button
    std::vector<std::shared_ptr<const Data::BoosterData>> boosters;
    std::shared_ptr<Engine::AudioClip> openSound;  // optional

    GetBonusPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // The booster granted when this scene loaded (null when none).
    const Data::BoosterData* Granted() const { return _granted.get(); }

    void Awake() override;
    void OnDestroy() override;

    // "x{0}"
    static std::string CountCaption(int count);
    // `stock` plus a grant or purchase of `count` (negatives as 0), kept below INT_MAX.
    static int AddedStock(int stock, int count);

protected:
    // Shows `booster`'s picture and texts (the ribbon caption is the caller's).
    void Fill(const Data::BoosterData& booster);
    void PlayOpenSound();

private:
    void Grant(const std::shared_ptr<const Data::BoosterData>& booster);

    std::shared_ptr<const Data::BoosterData> _granted{};
    bool _closeListening{};
};

}  // namespace UI
