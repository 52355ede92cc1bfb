// A screen of 300 UI elements with 50 text labels: CPU time per frame for layout and batching,
// and the draw calls it needs. Two cases: a static screen (only the timer label changes) and
// one where every element moves each frame (all meshes moved and re-batched).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;

namespace {

// Times UiSystem::BuildDrawList on a screen of 50 cards with six elements each. The constructor
// makes the runtime, the canvas and the cards, then builds the draw list once so that first-time
// work stays out of the timed loops. Each benchmark makes its own screen, changes it on every
// iteration, rebuilds the list and reports counters from the last build. Node records every
// element in creation order, and the moving benchmark relies on that order to find the cards.
struct Screen300 {
    std::unique_ptr<Runtime> rt;
    // Each card adds six entries in a row, itself first, so card i is at index 6 * i. These
    // pointers are not owned here.
    std::vector<RectTransform*> rects;
    Label* timer = nullptr;

    Screen300() {
        Log::SetConsoleEnabled(false);
        RuntimeSettings s;
        s.assetsPath = SLURP_ASSETS_DIR;
        rt = std::make_unique<Runtime>(s);
        Screen::SetSize(1080, 2340);
        auto* cg = GameObject::Create("Canvas");
        cg->AddComponent<RectTransform>();
        cg->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
        cg->AddComponent<Canvas>();
        // 50 cards, each: shadowed rounded panel, icon, badge, button, button face, and a label.
        for (int i = 0; i < 50; ++i) {
            // Five columns from x = -400 to 400 and ten rows going down from y = 800; card 49
            // lands at (400, -730).
            auto* card = Node("Card", cg->transform(), {200, 260}, {-400.0f + (i % 5) * 200, 800.0f - (i / 5) * 170});
            auto* img = card->gameObject()->AddComponent<Image>();
            img->SetShape(ImageShape::RoundedRect, 28);
            img->SetShadow({0, 0, 0.3f, 0.3f});
            Shape(card, {120, 120}, {0, 40}, ImageShape::Circle);
            Shape(card, {40, 40}, {70, 100}, ImageShape::Circle);
            auto* btn = Shape(card, {160, 60}, {0, -90}, ImageShape::RoundedRect);
            btn->gameObject()->AddComponent<Button>();
            // This bar and the label below are children of the button, which is a child of the
            // card, so moving the card carries them along.
            Shape(btn->rectTransform(), {150, 8}, {0, 20}, ImageShape::None);
            auto* l = Node("Price", btn->transform(), {160, 60}, {0, 0})->gameObject()->AddComponent<Label>();
            l->SetFontSize(36);
            // Card 0 holds the timer and the others get fixed prices, from 100 on card 1 to 4900
            // on card 49.
            l->SetText(i == 0 ? "00:00" : std::to_string(100 * i));
            l->SetOutline(Color::Black(), 3);
            if (i == 0) timer = l;
        }
        rt->GetSystem<UiSystem>().BuildDrawList();
    }
    // Elements are added to rects only here, so the canvas is not part of the count of 300.
    RectTransform* Node(const char* n, Transform* parent, Vector2 size, Vector2 pos) {
        auto* g = GameObject::Create(n);
        g->transform()->SetParent(parent, false);
        auto* r = g->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        rects.push_back(r);
        return r;
    }
    Image* Shape(RectTransform* parent, Vector2 size, Vector2 pos, ImageShape shape) {
        auto* img = Node("Shape", parent->transform(), size, pos)->gameObject()->AddComponent<Image>();
        img->SetShape(shape, 16);
        img->SetColor({1, 0.6f, 0.2f, 1});
        return img;
    }
    int Elements() const { return static_cast<int>(rects.size()); }
};

void BM_UiStaticScreen(benchmark::State& state) {
    Screen300 s;
    UiSystem& ui = s.rt->GetSystem<UiSystem>();
    int frame = 0;
    for (auto _ : state) {
        char buf[16];
        // Counts iterations as if they were seconds, so the text differs on every pass: frame 61
        // gives 01:01. It wraps to 00:00 after 3600.
        std::snprintf(buf, sizeof buf, "%02d:%02d", (frame / 60) % 60, frame % 60);
        s.timer->SetText(buf);
        ++frame;
        ui.BuildDrawList();
        // Keeps the compiler from treating the built list as unused.
        benchmark::DoNotOptimize(ui.DrawList().vertices.data());
    }
    state.counters["elements"] = s.Elements();
    state.counters["drawCalls"] = ui.DrawCallCount();
    state.counters["vertices"] = static_cast<double>(ui.DrawList().vertices.size());
}
BENCHMARK(BM_UiStaticScreen)->Unit(benchmark::kMillisecond);

void BM_UiEverythingMoves(benchmark::State& state) {
    Screen300 s;
    UiSystem& ui = s.rt->GetSystem<UiSystem>();
    float t = 0;
    for (auto _ : state) {
        // One radian per iteration makes the sine change sign again and again. The added offsets
        // therefore stay within about one unit of the start, and the cards never drift away
        // however long the run is.
        t += 1.0f;
        // The step of 6 must match the number of elements each card creates; otherwise the loop
        // would move children instead of cards.
        for (size_t i = 0; i < s.rects.size(); i += 6)  // every card (and so its whole subtree) moves
            s.rects[i]->SetAnchoredPosition(s.rects[i]->AnchoredPosition() + Vector2(std::sin(t) * 0.5f, 0));
        ui.BuildDrawList();
        benchmark::DoNotOptimize(ui.DrawList().vertices.data());
    }
    state.counters["elements"] = s.Elements();
    state.counters["drawCalls"] = ui.DrawCallCount();
}
BENCHMARK(BM_UiEverythingMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
