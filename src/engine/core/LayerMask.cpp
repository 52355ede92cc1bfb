/*
 * Translates between layer names, layer indices and bit masks, using the name table held in the
 * current Runtime's settings. Without a Runtime, lookups find nothing and SetLayerName does
 * nothing.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

int LayerMask::NameToLayer(const std::string& name) {
    Runtime* rt = Runtime::Current();
    // An empty name is refused because it would otherwise match the first unnamed layer.
    if (!rt || name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (rt->App().layerNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    Runtime* rt = Runtime::Current();
    if (!rt || layer < 0 || layer > 31) return {};
    return rt->App().layerNames[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Unknown names are skipped, since shifting by -1 is undefined. Layers 0 and 5 give 1 | 32
        // = 33.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (layer < 0 || layer > 31) {
        Log::Error("Layer index " + std::to_string(layer) + " is out of range 0..31");
        return;
    }
    rt->App().layerNames[layer] = std::move(name);
}

}  // namespace Engine
