#pragma once
// Failures the application core raises on purpose (nothing in the game catches them; the
// engine's callback guard logs them as errors).
#include <stdexcept>
#include <string>
#include "core/Scripts.h"

namespace CoreTemplate::Scripts::Core {

// An operation called in a state where it cannot work (a service looked up before registration).
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

// Text that does not have the expected form (a colour that is not hexadecimal).
class FormatException : public std::invalid_argument {
public:
    explicit FormatException(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace CoreTemplate::Scripts::Core
