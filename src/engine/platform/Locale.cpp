/*
 * Turns SDL's locale list into strings, language joined to country where there is one, in SDL's
 * order.
 */
#include "engine/platform/Locale.h"

#include <SDL.h>

namespace Engine {

std::vector<std::string> Locale::Preferred() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();  // needs no SDL_Init
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string code = l->language;
        if (code == "C" || code == "POSIX") continue;
        if (l->country) code += std::string("_") + l->country;
        out.push_back(std::move(code));
    }
    // One call frees the whole list, strings included.
    SDL_free(list);
    return out;
}

}  // namespace Engine
