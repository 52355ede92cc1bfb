#pragma once
// The process-wide service registry: one service object per type. Plain managers (the panel
// manager, the save managers) are reached through it by type; the start-up components register
// them (see Initializer). Main thread only.
//
// Ownership: the registry shares ownership of a service from RegisterService until it is
// unregistered or the registry is reset; Dispose() runs exactly once at that moment. A service
// refused as a duplicate is not stored and not disposed; it stays the caller's.
#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/Scripts.h"
#include "core/services/Exceptions.h"
#include "core/services/IService.h"
#include "core/services/TypeNames.h"

namespace CoreTemplate::Scripts::Core {

class ServiceLocator {
public:
    ServiceLocator() = delete;

    // Stores `service` under `T`, the static type named at the call (not its run-time type).
    // A second registration under `T` logs a warning and keeps the first.
    template <class T>
    static void RegisterService(std::shared_ptr<T> service);

    // The service stored under `T`. Throws InvalidOperationException when there is none.
    template <class T>
    static T& GetService();

    // Disposes and removes the service stored under `T`; nothing when there is none.
    template <class T>
    static void UnregisterService();

    // Disposes every stored service, then empties the registry.
    static void Reset();

    // For diagnostics and tests.
    template <class T>
    static bool IsRegistered() {
        return Services().count(typeid(T)) != 0;
    }
    static size_t Count() { return Services().size(); }

private:
    using ServiceDictionary = std::unordered_map<std::type_index, std::shared_ptr<IService>>;
    // Created empty on first use, never replaced.
    static ServiceDictionary& Services();
    static void WarnDuplicate(const std::string& typeName);
    [[noreturn]] static void ThrowMissing(const std::string& typeName);
};

template <class T>
void ServiceLocator::RegisterService(std::shared_ptr<T> service) {
    static_assert(std::is_base_of_v<IService, T>, "services implement IService");
    auto& map = Services();
    if (map.count(typeid(T))) {
        WarnDuplicate(QualifiedNameOf<T>());
        return;
    }
    map.emplace(typeid(T), std::static_pointer_cast<IService>(std::move(service)));
}

template <class T>
T& ServiceLocator::GetService() {
    auto& map = Services();
    auto it = map.find(typeid(T));
    if (it == map.end() || !it->second) ThrowMissing(QualifiedNameOf<T>());
    return static_cast<T&>(*it->second);
}

template <class T>
void ServiceLocator::UnregisterService() {
    auto& map = Services();
    auto it = map.find(typeid(T));
    if (it == map.end()) return;
    std::shared_ptr<IService> service = it->second;  // alive through Dispose
    service->Dispose();
    map.erase(typeid(T));
}

}  // namespace CoreTemplate::Scripts::Core
