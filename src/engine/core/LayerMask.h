#pragma once
// Named layers 0..31. The engine names 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI"; content names the rest (Runtime settings).
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Engine {

class LayerMask {
public:
    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static void SetLayerName(int layer, std::string name);
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

}  // namespace Engine
