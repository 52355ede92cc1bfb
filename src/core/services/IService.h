#pragma once

#include "core/Scripts.h"
// A plain (non-component) manager held by the service registry. The registry calls Dispose()
// exactly once, when the service is unregistered or the registry is reset; a service withdraws
// its event subscriptions there.
namespace CoreTemplate::Scripts::Core {

class IService {
public:
    virtual ~IService() = default;
    virtual void Dispose() = 0;
};

}  // namespace CoreTemplate::Scripts::Core
