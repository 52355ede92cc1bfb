#pragma once
// The system's preferred locales, most preferred first ("de_AT", "en_US", "ja"), as SDL reads
// them from the platform (on Linux the LANGUAGE, LC_ALL, LC_MESSAGES and LANG variables).
// Empty when the platform names none, or names only the "C"/"POSIX" locale.
#include <string>
#include <vector>

namespace Engine {

class Locale {
public:
    static std::vector<std::string> Preferred();
};

}  // namespace Engine
