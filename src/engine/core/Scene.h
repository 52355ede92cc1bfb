#pragma once
// A loaded scene: a build index, a name and its root objects. Scenes are created and owned by
// the SceneManager. Besides the build scenes there are two hidden ones: the scene of objects
// that survive scene loads, and the template store, whose objects never run.
#include <string>
#include <vector>

#include "engine/core/internal/SiblingList.h"

namespace Engine {

class GameObject;

class Scene {
public:
    enum class Kind { Build, Persistent, Templates };

    int BuildIndex() const { return _buildIndex; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    bool IsValid() const { return _valid; }
    Kind GetKind() const { return _kind; }
    // Roots in order; objects destroyed this frame may still be listed until the frame ends.
    const std::vector<GameObject*>& RootObjects() const { return _roots.Items(); }
    int RootCount() const { return static_cast<int>(_roots.Size()); }
    // Objects in the template store are never active in the hierarchy.
    bool RunsObjects() const { return _kind != Kind::Templates && _loaded; }

    Scene(int buildIndex, std::string name, Kind kind) : _buildIndex(buildIndex), _name(std::move(name)), _kind(kind) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    int _buildIndex;
    std::string _name;
    Kind _kind;
    bool _loaded = false;
    bool _valid = true;
    detail::SiblingList<GameObject> _roots;
};

}  // namespace Engine
