#pragma once

#include "core/Scripts.h"
// The application core's log facade. It deliberately prints nothing: callers compose their
// messages (so the texts exist and can be switched on in one place) and they are dropped here.
// Components that must report something call Engine::Log directly.
namespace CoreTemplate::Scripts::Core {

class Log {
public:
    template <class T>
    static void Info(const T& message) {
        (void)message;
    }
    template <class T>
    static void Warning(const T& message) {
        (void)message;
    }
    template <class T>
    static void Error(const T& message) {
        (void)message;
    }
};

}  // namespace CoreTemplate::Scripts::Core
