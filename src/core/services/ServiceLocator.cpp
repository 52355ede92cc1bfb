#include "core/services/ServiceLocator.h"

#include <vector>

#include "engine/core/Log.h"

namespace CoreTemplate::Scripts::Core {

ServiceLocator::ServiceDictionary& ServiceLocator::Services() {
    static ServiceDictionary services;
    return services;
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
