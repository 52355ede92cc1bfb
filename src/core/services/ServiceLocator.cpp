#include "core/services/ServiceLocator.h"

#include <vector>

#include "engine/core/Immortal.h"
#include "engine/core/Log.h"
#include "engine/core/Shutdown.h"

namespace CoreTemplate::Scripts::Core {

ServiceLocator::ServiceDictionary& ServiceLocator::Services() {
    // Never destroyed by static destructors: a service's Dispose reaches the event buses, so
    // the registry is emptied by the process teardown instead, in its place in the order.
    static Engine::Immortal<ServiceDictionary> services;
    static const bool registered = [] {
        Engine::Shutdown::AddTeardown("service registry", [] { Reset(); });
        return true;
    }();
    (void)registered;
    return *services;
}

void ServiceLocator::WarnDuplicate(const std::string& typeName) {
    Engine::Log::Warning("Service of type " + typeName + " already registered.");
}

void ServiceLocator::ThrowMissing(const std::string& typeName) {
    throw InvalidOperationException("No service of type " + typeName + " registered.");
}

void ServiceLocator::Reset() {
    auto& map = Services();
    // A copy: a Dispose() may look the registry up while we walk it.
    std::vector<std::shared_ptr<IService>> services;
    services.reserve(map.size());
    for (auto& [type, service] : map) services.push_back(service);
    for (auto& service : services)
        if (service) service->Dispose();
    map.clear();
}

}  // namespace CoreTemplate::Scripts::Core
