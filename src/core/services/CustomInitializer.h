#pragma once
// The game scene's initializer. It wakes before every other component of the scene (its
// execution order is the lowest), so services exist before anyone looks them up:
//   creation: the Initializer steps, then the tween engine, 60 frames per second with vertical
//   sync off, then the game's own services (the skin save manager);
//   destruction: the game's own services first, then the Initializer steps.
//
// The game's own services live in layers above the core; each registers itself once, from a
// static in its own .cpp:   static const bool r = CustomInitializer::AddGameService<SkinSaveManager>();
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Scripts.h"
#include "core/services/Initializer.h"
#include "core/services/ServiceLocator.h"
#include "core/services/TypeNames.h"

namespace CoreTemplate::Scripts::Core {

class CustomInitializer : public Initializer {
public:
    static constexpr int ExecutionOrder = -10000;
    static constexpr int TargetFrameRate = 60;

    struct GameService {
        std::string name;
        std::function<void()> registerService;    // creates and registers it
        std::function<void()> unregisterService;  // unregisters (and so disposes) it
    };
    // Registered in order at creation, unregistered in reverse order at destruction.
    static bool AddGameService(GameService service);
    // A service of type `Impl`, registered under `T` (an interface the layers below know).
    template <class T, class Impl = T>
    static bool AddGameService() {
        return AddGameService({SimpleNameOf<T>(), [] { ServiceLocator::RegisterService<T>(std::make_shared<Impl>()); },
                               [] { ServiceLocator::UnregisterService<T>(); }});
    }
    static const std::vector<GameService>& GameServices();

    void Awake() override;
    void OnDestroy() override;

private:
    static std::vector<GameService>& Services();
};

// Runs after every component that registers a saveable at creation (highest execution order):
// the save manager's load pass.
class PostInitializer : public Engine::Behaviour {
public:
    static constexpr int ExecutionOrder = 10000;
    void Awake() override;
};

}  // namespace CoreTemplate::Scripts::Core
