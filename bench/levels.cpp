// Level-build benchmark: building a level headless the way the level spawner does, that is
// instantiating the level template "Levels/Level{N}" (floor, walls, generators) and running its
// pattern generators in build order with the Sushi pack. First every level is built once to find
// the largest (most objects); then the largest is built again and again.
//
//   bench_levels           the largest level, 30 builds
//   bench_levels N K       level N, K builds
//
// Prints per level the object count; for the measured level the mean, median and worst ms per
// build (instantiate + generate; tearing the level down again is not counted). Goal: under 20 ms.
// The first frame after a build (Start calls, bodies joining the physics world, one physics
// step) is printed beside it for information.
// Item templates are loaded and cached by the first, untimed build, as in the game, where the
// resource cache outlives the scene reload.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "gameplay/edibles/Edible.h"
#include "levels/generation/PackType.h"
#include "levels/generation/Packs.h"
#include "levels/generation/PatternGenerator.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

int CountObjects(const Transform* t) {
    int n = 1;
    for (int i = 0; i < t->ChildCount(); ++i) n += CountObjects(t->GetChild(i));
    return n;
}

struct Built {
    GameObject* root = nullptr;
    double ms = 0;
};

Built Build(int level) {
    Built b;
    auto t = Resources::Load<Template>("Levels/Level" + std::to_string(level));
    if (!t || !t->Root()) return b;
    auto start = Clock::now();
    b.root = Instantiate(t->Root(), nullptr, false);
    for (Generation::PatternGenerator* g : Generation::Packs::GeneratorsInBuildOrder(b.root))
        g->Generate(Generation::PackName(Generation::PackType::Sushi));
    b.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    RuntimeSettings settings;
    settings.headless = true;
    if (const char* env = std::getenv("SLURP_ASSETS")) settings.assetsPath = env;
    else settings.assetsPath = SLURP_ASSETS_DIR;
    Runtime rt(settings);
    int level = argc > 1 ? std::atoi(argv[1]) : 0;
    int builds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;

    int largest = 1, largestCount = 0;
    for (int n = 1; n <= 20; ++n) {
        Built b = Build(n);
        if (!b.root) {
            std::printf("level %2d: no template\n", n);
            continue;
        }
        int objects = CountObjects(b.root->transform());
        int edibles = static_cast<int>(b.root->GetComponentsInChildren<Gameplay::Edible>().size());
        std::printf("level %2d: %5d objects, %4d edibles, first build %.2f ms\n", n, objects, edibles, b.ms);
        if (objects > largestCount) largest = n, largestCount = objects;
        Object::DestroyImmediate(b.root);
    }
    if (level <= 0) level = largest;

    std::vector<double> ms, firstFrame;
    int objects = 0;
    for (int i = 0; i < builds; ++i) {
        Built b = Build(level);
        if (!b.root) {
            std::fprintf(stderr, "bench_levels: no level %d\n", level);
            return 1;
        }
        ms.push_back(b.ms);
        objects = CountObjects(b.root->transform());
        auto start = Clock::now();
        rt.Step(1.0f / 60.0f);  // Start calls, bodies joining the world, the first physics step
        firstFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        Object::DestroyImmediate(b.root);
        rt.Step(1.0f / 60.0f);
    }
    std::sort(ms.begin(), ms.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= static_cast<double>(ms.size());
    std::printf("build of level %d (%d objects), %d builds: mean %.2f ms, median %.2f ms, worst %.2f ms (goal < 20 ms)\n", level,
                objects, builds, mean, ms[ms.size() / 2], ms.back());
    std::sort(firstFrame.begin(), firstFrame.end());
    std::printf("first frame after the build (not part of the goal): median %.2f ms, worst %.2f ms\n",
                firstFrame[firstFrame.size() / 2], firstFrame.back());
    return 0;
}
