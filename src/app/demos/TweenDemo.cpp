// `slurp --demo tween`: the tween engine at work, headless or not. A mover glides back and
// forth, a spinner turns full circles, a hopper hops on the spot, a pulse swells twice and
// settles, a "camera" trembles for a moment every three seconds, and a colour flushes red and
// fades back after a hold. Between 4 and 5 s the time scale is 0: the scaled tweens freeze and
// only the real-time pulse timer runs on. Once per second the values are logged.
#include <cstdio>
#include <string>

#include "app/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace Engine;

class TweenDemoDirector : public Behaviour {
public:
    Transform* mover = nullptr;
    Transform* spinner = nullptr;
    Transform* hopper = nullptr;
    Transform* pulse = nullptr;
    Transform* camera = nullptr;
    Color flush = Color::Black();

    void Start() override {
        DOLocalMove(mover, {4, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        DOLocalRotate(spinner, {0, 0, -360}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
        DOLocalJump(hopper, Vector3(0), 0.5f, 1, 0.5f).SetRelative().SetLoops(-1);
        Pulse();
        StartCoroutine(Tremble());
        StartCoroutine(Flush());
        StartCoroutine(Freeze());
        StartCoroutine(Report());
    }

private:
    // Swells by 10 % and back, then again 1.5 s of real time later.
    void Pulse() {
        pulse->SetLocalScale(Vector3(1));
        DOScale(pulse, 1.1f, 0.3f).SetLoops(2, LoopType::Yoyo);
        _pulses++;
        Tweens::DelayedCall(1.5f, [this] { Pulse(); }).SetTarget(this);
    }
    Routine Tremble() {
        while (true) {
            co_await WaitForSeconds(3.0f);
            Tween shake = DOShakePosition(camera, 0.25f, Vector3(0.05f), 100, 90, false, true).SetEase(Ease::Linear).SetLoops(-1);
            co_await WaitForSeconds(1.0f);
            shake.Kill();
            camera->SetLocalPosition(Vector3(0));
        }
    }
    Routine Flush() {
        while (true) {
            co_await WaitForSeconds(2.0f);
            auto get = [this] { return flush; };
            auto set = [this](const Color& c) { flush = c; };
            Tweens::To(this, get, set, Color::Red(), 0.25f);
            Sequence back = Tweens::NewSequence();
            back.AppendInterval(0.75f).Append(Tweens::To(this, get, set, Color::Black(), 0.25f)).SetTarget(this);
        }
    }
    Routine Freeze() {
        co_await WaitForSeconds(4.0f);
        Time::SetTimeScale(0.0f);
        Log::Info("tween demo: time scale 0");
        co_await WaitForSecondsRealtime(1.0f);
        Time::SetTimeScale(1.0f);
        Log::Info("tween demo: time scale 1");
    }
    // Off the loop ends (most loops last a whole or half second), so values are caught mid-way.
    Routine Report() {
        co_await WaitForSecondsRealtime(0.3f);
        while (true) {
            co_await WaitForSecondsRealtime(1.0f);
            char line[256];
            std::snprintf(line, sizeof line,
                          "tween demo: t=%.1f s  mover x=%.2f  spinner z=%.0f  hopper y=%.2f  pulse %.3f (#%d)  camera %.3f  "
                          "flush r=%.2f  tweens %d",
                          Time::RealtimeSinceStartup(), mover->LocalPosition().x, spinner->LocalEulerAngles().z,
                          hopper->LocalPosition().y, pulse->LocalScale().x, _pulses, glm::length(camera->LocalPosition()),
                          flush.r, Tweens::ActiveCount());
            Log::Info(line);
        }
    }
    int _pulses = 0;
};

void Build() {
    Tweens::Init();
    auto* director = GameObject::Create("TweenDemo")->AddComponent<TweenDemoDirector>();
    director->mover = GameObject::Create("Mover")->transform();
    director->spinner = GameObject::Create("Spinner")->transform();
    director->hopper = GameObject::Create("Hopper")->transform();
    director->pulse = GameObject::Create("Pulse")->transform();
    director->camera = GameObject::Create("Camera")->transform();
}

}  // namespace

SLURP_DEMO("tween", "moves, full turns, hops, pulses, shakes, a colour sequence and a time-scale freeze, logged", Build);
