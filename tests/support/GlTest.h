#pragma once
// Base fixture for tests that draw for real (Mesa's llvmpipe with SDL_VIDEODRIVER=offscreen): one
// hidden 64x64 window for the whole suite, attached to each test's engine and detached after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

class GlTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        Engine::WindowSettings ws;
        ws.hidden = true;
        ws.width = 64;
        ws.height = 64;
        std::string error;
        s_window = Engine::Window::Open(ws, error).release();
        if (!s_window) s_error = error;
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }
    // A derived SetUp calls this first and returns when it failed (HasFatalFailure()).
    void SetUp() override {
        ASSERT_NE(s_window, nullptr) << "no GL context (" << s_error << "); run with SDL_VIDEODRIVER=offscreen and Mesa";
        ASSERT_TRUE(Rt().GetSystem<Engine::RenderSystem>().AttachGl()) << log.Dump();
        Engine::Screen::SetSize(64, 64);
    }
    void TearDown() override {
        if (s_window) Rt().GetSystem<Engine::RenderSystem>().DetachGl();
    }

    static inline Engine::Window* s_window = nullptr;
    static inline std::string s_error;
};

}  // namespace Slurp::Test
