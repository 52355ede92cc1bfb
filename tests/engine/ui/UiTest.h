#pragma once
// A small UI fixture: a canvas with a 1080x1920 reference scaler on a screen of any size,
// helpers to add rectangles and widgets, and scripted fingers through the real input path.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

class UiTest : public EngineTest {
protected:
    Engine::Canvas* canvas = nullptr;
    Engine::CanvasScaler* scaler = nullptr;

    void MakeCanvas(int screenW = 1080, int screenH = 1920, float match = 0.0f) {
        Engine::Screen::SetSize(screenW, screenH);
        auto* g = Make("Canvas");
        g->AddComponent<Engine::RectTransform>();
        scaler = g->AddComponent<Engine::CanvasScaler>();
        scaler->SetMatchWidthOrHeight(match);
        canvas = g->AddComponent<Engine::Canvas>();
        Engine::Canvas::ForceUpdateCanvases();
    }
    Engine::Transform* Root() { return canvas->transform(); }

    // A rectangle anchored at `anchor` with a size, at an anchored position.
    Engine::RectTransform* Rect(const std::string& name, Engine::Transform* parent, Engine::Vector2 size,
                                Engine::Vector2 pos = {0, 0}, Engine::Vector2 anchor = {0.5f, 0.5f}) {
        auto* g = Make(name, parent ? parent : Root());
        auto* rt = g->AddComponent<Engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A rectangle with a raycast-catching plain image.
    Engine::Image* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 pos = {0, 0}) {
        auto* rt = Rect(name, parent, size, pos);
        return rt->gameObject()->AddComponent<Engine::Image>();
    }
    // Centre of a rectangle on screen.
    static Engine::Vector2 ScreenCentre(Engine::Component* c) {
        return c->GetComponent<Engine::RectTransform>()->WorldRect().Center();
    }

    // One finger: press, optional moves, release; each step is one frame.
    void Tap(Engine::Vector2 p, int finger = 1) {
        Engine::ScriptedInput::Press(finger, p);
        Step();
        Engine::ScriptedInput::Release(finger, p);
        Step();
    }
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 5, int finger = 1, bool release = true) {
        Engine::ScriptedInput::Press(finger, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Engine::ScriptedInput::Move(finger, from + (to - from) * (float(i) / steps));
            Step();
        }
        if (release) {
            Engine::ScriptedInput::Release(finger, to);
            Step();
        }
    }
    Engine::UiSystem& Ui() { return Rt().GetSystem<Engine::UiSystem>(); }
};

}  // namespace Slurp::Test
