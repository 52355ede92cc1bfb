/*
 * Sets up the scene's base services in the registry and takes them down again. Awake starts from
 * an empty registry and OnDestroy leaves an empty one, so scenes can follow each other in one
 * process.
 */
#include "core/services/Initializer.h"

#include <memory>

#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/saves/NewSaveManager.h"
#include "core/services/CoroutineRunner.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Runtime.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(Initializer, "Initializer");

using Saves::CurrencySaveManager;
using Saves::NewSaveManager;
using UI::Core::Panels::Panel;
using UI::Core::Panels::PanelManager;

void Initializer::Awake() {
    CoroutineRunner::I()->Reset();
    // RegisterService keeps the first entry of a type, so a leftover service would make the
    // registry refuse its replacement below.
    ServiceLocator::Reset();
    ServiceLocator::RegisterService<PanelManager>(std::make_shared<PanelManager>(Engine::FindObjectsOfType<Panel>(true)));
    ServiceLocator::RegisterService<CurrencySaveManager>(std::make_shared<CurrencySaveManager>());
    ServiceLocator::RegisterService<NewSaveManager>(std::make_shared<NewSaveManager>(SaveDelaySeconds));
}

void Initializer::OnDestroy() {
    // Unregistering a missing type does nothing, so this also works after a start-up that stopped
    // early.
    ServiceLocator::UnregisterService<PanelManager>();
    ServiceLocator::UnregisterService<CurrencySaveManager>();
    // Missing only when start-up failed half-way; the reset below still disposes the rest.
    if (ServiceLocator::IsRegistered<NewSaveManager>()) ServiceLocator::GetService<NewSaveManager>().UnregisterAll();
    ServiceLocator::UnregisterService<NewSaveManager>();
    ServiceLocator::Reset();
}

}  // namespace CoreTemplate::Scripts::Core
