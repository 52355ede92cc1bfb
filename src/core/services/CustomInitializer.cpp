/*
 * Brings the game scene's services up and down in a fixed order and starts the load pass. Services
 * add themselves to a shared list, which Awake walks forwards and OnDestroy backwards.
 * PostInitializer then loads the saves through the manager found in the registry.
 */
#include "core/services/CustomInitializer.h"

#include "core/saves/NewSaveManager.h"
#include "core/settings/Prefs.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(CustomInitializer, "CustomInitializer");
SLURP_COMPONENT(PostInitializer, "PostInitializer");

std::vector<CustomInitializer::GameService>& CustomInitializer::Services() {
    // Built on first use, so statics in other .cpp files can add services whatever their
    // initialisation order.
    static std::vector<GameService> services;
    return services;
}

bool CustomInitializer::AddGameService(GameService service) {
    Services().push_back(std::move(service));
    return true;
}

const std::vector<CustomInitializer::GameService>& CustomInitializer::GameServices() { return Services(); }

void CustomInitializer::Awake() {
    // Must come first: the base step resets the registry and would drop services registered before
    // it.
    Initializer::Awake();
    Engine::Tweens::Init();
    Engine::Application::SetTargetFrameRate(TargetFrameRate);
    Prefs::ApplyFrameRate();  // the battery saver halves it
    Engine::QualitySettings::SetVSyncCount(0);
    for (auto& s : Services())
        if (s.registerService) s.registerService();
}

void CustomInitializer::OnDestroy() {
    auto& services = Services();
    for (auto it = services.rbegin(); it != services.rend(); ++it)
        if (it->unregisterService) it->unregisterService();
    Initializer::OnDestroy();
}

void PostInitializer::Awake() { ServiceLocator::GetService<Saves::NewSaveManager>().Load(); }

}  // namespace CoreTemplate::Scripts::Core
