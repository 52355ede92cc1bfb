#pragma once
// Base of every loaded asset (templates, data assets, sprites, clips, meshes...). Assets are
// shared and read-only once loaded; the resource store hands out std::shared_ptr to them.
#include <string>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The resource path it was loaded from ("Items/Sushi/Maki"), empty for assets made in code.
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    // Whether the resource store keeps it cached when nothing else holds it (see
    // Resources::UnloadUnusedAssets): for assets that cost little to keep and much to make
    // again, or whose identity others remember (a picture copied into a UI page).
    virtual bool KeepWhenUnused() const { return false; }

private:
    std::string _path;
};

}  // namespace Engine
