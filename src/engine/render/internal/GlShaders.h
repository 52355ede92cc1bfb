#pragma once
// GLSL sources of the renderer. Each body is written once in the common subset of GLSL 3.30 core
// and GLSL ES 3.00; Header() prepends the right #version, precision and defines.
#include <string>

namespace Engine::GlShaders {

// `es`: GLSL ES 3.00 (phones) instead of 3.30 core (desktop). `defines`: "#define X\n" lines.
std::string Header(bool es, const char* defines);

extern const char* MeshVertex;  // lit/unlit meshes, outlines (OUTLINE), shadow depth (DEPTH),
                                // see-through silhouettes (SILHOUETTE)
extern const char* MeshFragment;  // follows Haze
extern const char* Haze;          // the air's colour by direction (mesh fog, backdrop)
extern const char* BackdropVertex;
extern const char* BackdropFragment;  // follows Haze
extern const char* DepthFragment;
extern const char* OutlineFragment;
extern const char* SilhouetteFragment;
extern const char* ParticleVertex;
extern const char* ParticleFragment;
extern const char* UiVertex;
extern const char* UiFragment;

}  // namespace Engine::GlShaders
