// Text benchmark: 12 outlined, shadowed pop-up labels ("+1.5", "GREAT!", "LEVEL 12", ...) in
// the two bundled fonts, scaling from 0.2 to 1.3 and back (as pop-ups do) for 60 s of frames
// at 60 Hz on a 1080x1920 screen. Prints the ms per frame (p50, p99, max), the glyph bitmaps
// rasterised and the atlas clears: with size buckets a label's animated scale reuses a few
// rasterised sizes, so after the first cycle nothing new is rasterised.
//   build/dev/bench/bench_text
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

int main() {
    Log::SetConsoleEnabled(false);
    RuntimeSettings s;
    s.headless = true;
    s.assetsPath = SLURP_ASSETS_DIR;
    Runtime rt(s);
    Screen::SetSize(1080, 1920);
    auto* cg = GameObject::Create("Canvas");
    cg->AddComponent<RectTransform>();
    cg->AddComponent<CanvasScaler>();
    cg->AddComponent<Canvas>();
    const char* texts[] = {"+1.5",  "GREAT!", "LEVEL 12", "+25",     "AWESOME",  "x2 COMBO",
                           "MAKI!", "+0.8",   "FEVER",    "3 STARS", "NEW SKIN", "+100"};
    std::vector<Transform*> popups;
    for (int i = 0; i < 12; ++i) {
        auto* g = GameObject::Create("Popup");
        g->transform()->SetParent(cg->transform(), false);
        auto* rect = g->AddComponent<RectTransform>();
        rect->SetSizeDelta({700, 220});
        rect->SetAnchoredPosition({0.0f, -800.0f + 140.0f * static_cast<float>(i)});
        auto* label = g->AddComponent<Label>();
        label->SetFont(i % 2 ? Label::TitleFont : Label::DefaultFont);
        label->SetFontSize(i % 3 == 0 ? 110 : 72);
        label->SetText(texts[i]);
        label->SetOutline(Color(0.2f, 0.1f, 0.3f, 1), 6.0f);
        label->SetShadow(Color(0, 0, 0, 0.4f), {0, -6});
        popups.push_back(g->transform());
    }
    std::vector<double> ms;
    const int frames = 60 * 60;
    for (int f = 0; f < frames; ++f) {
        for (size_t i = 0; i < popups.size(); ++i) {
            float t = static_cast<float>(f) / 60.0f + 0.37f * static_cast<float>(i);
            float phase = std::fmod(t, 1.5f) / 1.5f;  // a pop every 1.5 s
            float k = 0.2f + 1.1f * std::sin(phase * 3.14159265f);
            popups[i]->SetLocalScale(Vector3(k, k, 1));
        }
        auto t0 = Clock::now();
        rt.Step(1.0f / 60.0f);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    uint64_t glyphs = 0;
    auto& ui = rt.GetSystem<UiSystem>();
    for (const char* path : {Label::DefaultFont, Label::TitleFont})
        if (auto font = ui.GetFont(path)) glyphs += font->RasterisedCount();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double p) { return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))]; };
    double firstSecondMax = *std::max_element(ms.begin(), ms.begin() + 60);
    double laterMax = *std::max_element(ms.begin() + 120, ms.end());
    std::printf("12 pop-up labels animating for 60 s (%d frames): ms per frame p50 %.3f  p99 %.3f  max %.3f\n", frames, at(0.5),
                at(0.99), sorted.back());
    std::printf("  first second max %.3f ms; after 2 s max %.3f ms\n", firstSecondMax, laterMax);
    std::printf("  glyph bitmaps rasterised: %llu; atlas clears: %u; atlas 1024x%d\n", static_cast<unsigned long long>(glyphs),
                ui.Atlas().ResetCount(), ui.Atlas().GetTexture()->Height());
    return 0;
}
