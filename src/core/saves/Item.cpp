#include "core/saves/Item.h"

#include "core/saves/NewSaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/storage/SaveStore.h"

namespace CoreTemplate::Scripts {

SLURP_COMPONENT(Item, "CoreTemplate.Scripts.Item");

using Core::ServiceLocator;
using Core::Saves::NewSaveManager;

void Item::Awake() { ServiceLocator::GetService<NewSaveManager>().RegisterSaveable(this); }

void Item::OnDestroy() {
    // At scene unload the registry may already be empty (the initializer went first).
    if (ServiceLocator::IsRegistered<NewSaveManager>()) ServiceLocator::GetService<NewSaveManager>().UnregisterSaveable(this);
}

void Item::SaveData(Engine::SaveWriter& writer) { writer.Write("item.hp", _hp); }

}  // namespace CoreTemplate::Scripts
