#pragma once
// The app leaving the player's hands, as a phone has it: focus lost, the window minimised or
// hidden, the system sending the app to the background. On the first of these the engine
// pauses (every OnApplicationPause hook: a level in play opens its pause screen; audio holds
// while unfocused), input is let go and everything pending is saved. When the last one ends
// the engine goes on; the level stays on its pause screen until the player resumes it.
// A low-memory warning saves and pauses the level the same way.
namespace Engine {
class Runtime;
}

namespace Slurp::App {

enum class Interruption : unsigned { FocusLost = 1, Minimized = 2, Hidden = 4, Background = 8 };

class Interruptions {
public:
    // The process's own (one engine at a time); forgets causes of an earlier engine.
    static Interruptions& For(Engine::Runtime& rt);

    void Set(Interruption cause, bool on);
    void LowMemory();
    bool Interrupted() const { return _causes != 0; }

private:
    Engine::Runtime* _rt = nullptr;
    unsigned _causes = 0;
};

}  // namespace Slurp::App
