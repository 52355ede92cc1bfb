/*
 * Exposes the filter's mesh to field visitors under the name "mesh".
 */
#include "engine/render/MeshFilter.h"

namespace Engine {

void MeshFilter::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "mesh", sharedMesh);
}

}  // namespace Engine

SLURP_COMPONENT(Engine::MeshFilter, "MeshFilter");
