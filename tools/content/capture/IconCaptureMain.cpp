// capture_icons: renders the item icons "Icons/<pack>/<name>.png" of both item packs with the
// real GL renderer (SDL_VIDEODRIVER=offscreen needs no display).
//
//   capture_icons [--pack Test|Sushi] [--skins] [--out DIR] [--size PIXELS] [--sheet FILE.png]
//
// --skins captures the shop's skin pictures instead: "Icons/Skins/Slime_<n>.png" from the eight
// skin templates "CharacterSkins/Slime_<n>", seen from the front.
//
// --sheet also writes every icon written, side by side on white cards, one row per pack, for a
// quick look at the whole set.
// Without --pack both packs are captured; --out is the assets folder to write into (icons go to
// DIR/Icons/<pack>/; default: the assets the templates are read from); --size is the icon side
// (default 192). Items are every template in "Items/<pack>/". Exit code 0 when every icon was
// written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CaptureModelToImage.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "gameplay/edibles/Edible.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

struct Options {
    std::vector<std::string> packs{"Test", "Sushi"};
    std::string out;
    int size = 192;
    std::string sheet;
    bool skins = false;
};

constexpr const char* SkinsSet = "Skins";

std::string AssetsFolder() {
    if (const char* env = std::getenv("SLURP_ASSETS")) return env;
    return SLURP_ASSETS_DIR;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--pack" && value) o.packs = {argv[++i]};
        else if (a == "--skins") o.skins = true;
        else if (a == "--out" && value) o.out = argv[++i];
        else if (a == "--sheet" && value) o.sheet = argv[++i];
        else if (a == "--size" && value && std::atoi(value) >= 16 && std::atoi(value) <= 1024) o.size = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: capture_icons [--pack Test|Sushi] [--skins] [--out DIR] [--size 16..1024] [--sheet FILE.png]\n");
            return false;
        }
    }
    for (const std::string& p : o.packs)
        if (p != "Test" && p != "Sushi") {
            std::fprintf(stderr, "capture_icons: unknown pack \"%s\" (Test or Sushi)\n", p.c_str());
            return false;
        }
    if (o.skins) o.packs = {SkinsSet};
    return true;
}

// Item names of a pack: the template files in Items/<pack>, sorted.
std::vector<std::string> ItemNames(const std::string& assets, const std::string& pack) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(assets) / "Items" / pack, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    if (ec) Log::Error("capture_icons: cannot list \"" + (fs::path(assets) / "Items" / pack).string() + "\": " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

void AddLightAndLook() {
    RenderEnvironment& env = RenderSystem::Current()->Environment();
    env.ambientSky = Color(0.62f, 0.64f, 0.70f, 1);
    env.ambientGround = Color(0.42f, 0.38f, 0.40f, 1);
    env.fogStart = env.fogEnd = 0;  // no fog
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({48, 160, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.85f;
    light->shadowStrength = 0.35f;
}

// The capture tool with the pack's items as inactive children; returns it.
Tools::CaptureModelToImage* BuildCapture(const std::string& assets, const std::string& pack, const Options& o) {
    GameObject* root = GameObject::Create("Capture " + pack);
    root->SetActive(false);  // the tool starts once every item is in place
    const bool skins = pack == SkinsSet;
    std::vector<std::string> names;
    if (skins)
        for (int n = 1; n <= 8; ++n) names.push_back("Slime_" + std::to_string(n));
    else names = ItemNames(assets, pack);
    for (const std::string& name : names) {
        std::string path = skins ? "CharacterSkins/" + name : "Items/" + pack + "/" + name;
        auto t = Resources::Load<Template>(path);
        if (!t || !t->Root()) {
            Log::Error("capture_icons: no template \"" + path + "\"");
            continue;
        }
        GameObject* item = nullptr;
        if (skins) {
            // The tool photographs edible objects: a skin goes inside one, as a plain look.
            item = GameObject::Create(name);
            item->transform()->SetParent(root->transform(), false);
            item->AddComponent<Gameplay::Edible>();
            Instantiate(t->Root(), item->transform(), false);
        } else {
            item = Instantiate(t->Root(), root->transform(), false);
            item->SetName(t->Root()->Name());
        }
        for (Rigidbody* rb : item->GetComponentsInChildren<Rigidbody>(true)) rb->SetIsKinematic(true);
        item->SetActive(false);
    }
    GameObject* camObject = GameObject::Create("Capture Camera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->clearColor = Color(1, 1, 1, 0);
    auto* tool = root->AddComponent<Tools::CaptureModelToImage>();
    tool->renderCamera = camera;
    tool->supersample = 4;
    tool->renderTexture = std::make_shared<RenderTexture>(o.size * tool->supersample, o.size * tool->supersample);
    tool->outputFolder = (fs::path(o.out.empty() ? AssetsFolder() : o.out) / "Icons" / pack).string();
    tool->filePrefix = "";
    tool->frameEach = true;
    if (skins) tool->viewAngles = Vector3(14.0f, 200.0f, 0.0f);  // the face, a little from the side
    tool->outlineWidth = static_cast<float>(o.size) / 40.0f;
    tool->outlineColor = Color(0.23f, 0.16f, 0.22f, 1);
    fs::create_directories(tool->outputFolder);
    root->SetActive(true);
    return tool;
}

// Icons on white rounded-less cards over the HUD's warm backdrop, one row per pack.
bool WriteSheet(const std::vector<std::vector<std::string>>& rows, int size, const std::string& path) {
    size_t columns = 0;
    for (const auto& r : rows) columns = std::max(columns, r.size());
    const int cell = size + size / 8;
    Texture sheet(static_cast<int>(columns) * cell + size / 8, static_cast<int>(rows.size()) * cell + size / 8);
    std::vector<uint8_t>& px = sheet.EditPixels();
    auto put = [&](int x, int y, const uint8_t* c, float a) {
        uint8_t* q = &px[(static_cast<size_t>(y) * sheet.Width() + x) * 4];
        for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>(q[k] + (c[k] - q[k]) * a);
        q[3] = 255;
    };
    const uint8_t backdrop[3] = {0xFF, 0xD9, 0xA8}, card[3] = {0xFF, 0xFF, 0xFF};
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) put(x, y, backdrop, 1.0f);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            auto icon = PngFile::Load(rows[r][c]);
            int ox = static_cast<int>(c) * cell + size / 8, oy = static_cast<int>(r) * cell + size / 8;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) put(ox + x, oy + y, card, 0.9f);
            if (!icon) continue;
            for (int y = 0; y < std::min(size, icon->Height()); ++y)
                for (int x = 0; x < std::min(size, icon->Width()); ++x) {
                    const uint8_t* p = &icon->Pixels()[(static_cast<size_t>(y) * icon->Width() + x) * 4];
                    put(ox + x, oy + y, p, p[3] / 255.0f);
                }
        }
    return PngFile::Save(sheet, path);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    WindowSettings ws;
    ws.hidden = true;
    ws.width = ws.height = 64;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(ws, error);
    if (!window) {
        std::fprintf(stderr, "capture_icons: no GL context (%s); try SDL_VIDEODRIVER=offscreen\n", error.c_str());
        return 1;
    }
    RuntimeSettings settings;
    settings.headless = false;
    settings.assetsPath = AssetsFolder();
    Runtime rt(settings);
    if (!rt.GetSystem<RenderSystem>().AttachGl()) return 1;
    AddLightAndLook();
    int failures = 0;
    std::vector<std::vector<std::string>> sheetRows;
    for (const std::string& pack : o.packs) {
        Tools::CaptureModelToImage* tool = BuildCapture(AssetsFolder(), pack, o);
        Ref<Tools::CaptureModelToImage> ref(tool);
        rt.StepUntil([&] { return !ref || ref->Finished(); }, 1000, 1.0f / 60.0f);
        if (!ref || !ref->Finished() || ref->Failed()) ++failures;
        else
            std::printf("capture_icons: %s: %zu icons in %s\n", pack.c_str(), ref->WrittenFiles().size(),
                        ref->OutputFolder().c_str());
        if (ref) sheetRows.push_back(ref->WrittenFiles());
        if (ref) Object::DestroyImmediate(ref->gameObject());
    }
    if (!o.sheet.empty() && !WriteSheet(sheetRows, o.size, o.sheet)) ++failures;
    rt.GetSystem<RenderSystem>().DetachGl();
    return failures == 0 ? 0 : 1;
}
