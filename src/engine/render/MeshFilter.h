#pragma once
// Holds the mesh that the MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;  // authored "mesh"

    void VisitFields(FieldVisitor& v) override;
    const Mesh* GetMesh() const { return sharedMesh.get(); }
    void SetMesh(std::shared_ptr<Mesh> mesh) { sharedMesh = std::move(mesh); }
};

}  // namespace Engine
