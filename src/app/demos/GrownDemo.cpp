// `slurp --demo grown LEVEL[:SLIME[:magnet|struggle]]`: the game at level LEVEL, started, with
// the slime lifted straight to slime level SLIME (default: 7) as if it had eaten its way there,
// and with ":magnet" the Magnet's camera zoom on top, with ":struggle" the slime straining as if
// against something too big (from frame 100 on, every few frames). The slime then stands still,
// so a screenshot shows what a grown slime sees of the level at that camera offset. It writes
// the save: give it a scratch --data-dir.
//   slurp --demo grown 19:8:magnet --screenshot big.png --frames 240
//   slurp --demo grown 3:2:struggle --screenshot strain.png --frames 140
#include <charconv>
#include <string>
#include <string_view>

#include "app/Demos.h"
#include "core/scenes/GameBoot.h"
#include "core/scenes/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"
#include "hud/offers/GetBonusPanel.h"
#include "screens/MainPanel.h"

namespace Slurp::App {

namespace {

using namespace Engine;

struct GrownMoment {
    int level = 1;
    int slimeLevel = 7;
    bool magnet = false;
    bool struggle = false;
};

bool ReadNumber(std::string_view text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= 1;
}

GrownMoment ParseMoment(const std::string& argument) {
    GrownMoment m;
    std::string_view rest = argument;
    std::string_view parts[3];
    int count = 0;
    while (count < 3) {
        size_t colon = rest.find(':');
        parts[count++] = rest.substr(0, colon);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    bool ok = true;
    if (count >= 1 && !parts[0].empty()) ok &= ReadNumber(parts[0], m.level);
    if (count >= 2 && !parts[1].empty()) ok &= ReadNumber(parts[1], m.slimeLevel);
    if (count >= 3) {
        m.magnet = parts[2] == "magnet";
        m.struggle = parts[2] == "struggle";
        ok &= m.magnet || m.struggle;
    }
    if (!ok) {
        Log::Warning("grown demo: \"" + argument + "\" is not LEVEL[:SLIME[:magnet|struggle]]; showing level " + std::to_string(m.level) +
                     " at slime level " + std::to_string(m.slimeLevel));
    }
    return m;
}

class GrownDemoDriver : public Behaviour {
public:
    GrownMoment moment;
    void Update() override {
        auto* controller = FindObjectOfType<Scripts::Core::SceneController>(true);
        auto* main = FindObjectOfType<Panels::MainPanel>(true);
        if (!controller || controller->IsLoading() || !main) return;
        ++_frames;
        if (_frames == 20) {
            if (auto* grant = FindObjectOfType<UI::GetBonusPanel>(false); grant && grant->IsOpen()) grant->Close();
        }
        if (_frames == 30) main->StartGame();
        if (_frames == 60) Grow();
        // The Magnet's zoom alone: nothing is pulled to the slime, so the level stays as it was.
        if (_frames == 90 && moment.magnet) {
            if (Gameplay::CameraFollow* rig = Gameplay::CameraFollow::I()) rig->ZoomOut();
        }
        if (_frames >= 100 && _frames % 6 == 0 && moment.struggle) {
            if (Gameplay::Player* player = Gameplay::Player::I()) player->Struggle();
        }
    }

private:
    void Grow() {
        Gameplay::Player* player = Gameplay::Player::I();
        if (!player) return;
        float xp = 0.0f;
        for (int l = player->Level(); l < moment.slimeLevel; ++l)
            xp += static_cast<float>(Gameplay::Player::CalculateExpForLevel(l));
        if (xp > 0.0f) player->AddExperience(xp - player->CurrentXp());
    }
    int _frames = 0;
};

void Build() {
    GrownMoment moment = ParseMoment(DemoRegistry::Argument());
    SaveStore::Save("level", moment.level);
    SaveStore::Save("displayLevel", moment.level);
    Scripts::Core::GameBoot::Boot(*Runtime::Current());
    GameObject* go = GameObject::Create("GrownDemo");
    Runtime::Current()->Scenes().DontDestroyOnLoad(go);
    go->AddComponent<GrownDemoDriver>()->moment = moment;
}

}  // namespace

SLURP_DEMO("grown", "a level (--demo grown LEVEL[:SLIME[:magnet|struggle]]) with the slime grown, optionally Magnet-zoomed or straining",
           Build);

}  // namespace Slurp::App
