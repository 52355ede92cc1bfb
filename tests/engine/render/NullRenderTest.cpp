// The renderer's CPU side without a GPU: batching, culling, outlines, materials, particles,
// deformation and render textures, checked through the frame counters.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/UiDrawList.h"
#include "support/TestEngine.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

// Shared scene for the tests: a camera and a fixed quality level, but no light. A test that wants
// a shadow pass adds its own Light, so draw call counts elsewhere hold colour, outline and
// particle work only. The counters are filled by a frame, so call Step() before reading Stats() or
// LastFrame().
class NullRenderTest : public EngineTest {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        QualitySettings::SetQualityLevel(3);
        // From (0, 10, -10) a 45 degree pitch looks straight at the origin, about 14 units away,
        // so shapes placed near the origin are in view.
        cam = MakeCamera({0, 10, -10});
        cam->transform()->SetEulerAngles({45, 0, 0});
    }
    const RenderStats& Stats() { return Rt().GetSystem<RenderSystem>().Stats(); }
    Camera* cam = nullptr;
};

TEST_F(NullRenderTest, RenderersSharingMeshAndMaterialKindDrawInOneCall) {
    auto red = LitMaterial(Color::Red());
    auto blue = LitMaterial(Color(0, 0, 1));
    // Lays shapes out ten to a row, 0.4 apart. i / 10 is an integer division made before the
    // multiplication, so it gives the row: i = 23 lands at x = (3 - 5) * 0.4 = -0.8 and z = 2 *
    // 0.5 = 1.
    auto at = [](int i, float y) { return Vector3((i % 10 - 5) * 0.4f, y, i / 10 * 0.5f); };
    for (int i = 0; i < 50; ++i) MakeShape(PrimitiveType::Cube, red, at(i, 0));
    for (int i = 0; i < 30; ++i) MakeShape(PrimitiveType::Sphere, red, at(i, 1));
    for (int i = 0; i < 20; ++i) MakeShape(PrimitiveType::Cube, blue, at(i, 2));
    cam->transform()->SetPosition({0, 20, -20});
    Step();
    // Red and blue cubes share a batch (colours go per instance); the spheres are small on
    // screen and draw the sphere's coarse stand-in.
    EXPECT_EQ(Stats().batches, 2);
    EXPECT_EQ(Stats().instances, 100);
    EXPECT_EQ(Stats().outlineDrawCalls, 0);
    // No light: no shadow pass. Two colour passes only.
    EXPECT_EQ(Stats().drawCalls, 2);
    const Mesh& sphere = *Primitives::Get(PrimitiveType::Sphere);
    ASSERT_FALSE(sphere.lods.empty());
    EXPECT_EQ(Stats().triangles, 70 * 12 + 30 * static_cast<int>(sphere.lods[0].mesh->TriangleCount()));
    EXPECT_LT(sphere.lods[0].mesh->TriangleCount(), sphere.TriangleCount());

    // Close to the camera the full sphere draws.
    cam->transform()->SetPosition({0, 1.8f, -1.5f});
    // Looking level along +Z, the first row of spheres (y = 1, z = 0) is 1.5 ahead of the camera
    // and 0.8 below it.
    cam->transform()->SetEulerAngles({0, 0, 0});
    Step();
    bool full = false;
    const auto& frame = Rt().GetSystem<RenderSystem>().LastFrame();
    for (const auto& b : frame.batches) full |= b.mesh == &sphere;
    EXPECT_TRUE(full);
}

// A dense floor: thousands of items a few pixels tall draw the tiny stand-in and cast it as
// their shadow, so neither pass pays for detail nobody can see; a handful of such items keep
// the usual coarse mesh and caster instead of costing two more draw calls; near ones keep the
// full mesh.
TEST_F(NullRenderTest, CrowdsOfTinyItemsDrawAndCastTheTinyStandIn) {
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    auto mat = LitMaterial(Color::White());
    const Mesh& cylinder = *Primitives::Get(PrimitiveType::Cylinder);
    // A screen height of 0 asks for the simplest mesh there is; passing false leaves the tiny one
    // out and gives the usual coarse mesh. The assertions below make sure full, coarse and tiny
    // really differ, or the counts by mesh would prove nothing.
    const Mesh* tiny = cylinder.ForScreenHeight(0.0f);
    const Mesh* coarse = cylinder.ForScreenHeight(0.0f, false);
    ASSERT_NE(tiny, coarse);
    ASSERT_NE(coarse, &cylinder);
    EXPECT_LT(tiny->TriangleCount(), cylinder.ShadowCaster()->TriangleCount());
    MakeShape(PrimitiveType::Cylinder, mat, {0, 9, -8});  // close under the camera
    std::vector<MeshRenderer*> far;
    for (int i = 0; i < 300; ++i) {
        // A grid of 30 across and 10 deep: x runs from -4.5 to 4.2 and z from 20 to 22.7. With the
        // 0.1 scale each one covers very little of the screen.
        far.push_back(MakeShape(PrimitiveType::Cylinder, mat, {(i % 30) * 0.3f - 4.5f, 0, 20.0f + (i / 30) * 0.3f}));
        far.back()->transform()->SetLocalScale(Vector3(0.1f));
    }
    struct Case {
        size_t count;
        const Mesh* drawn;
        const Mesh* cast;
    };
    // The same scene on both sides of the crowd limit: 20 far items keep the coarse mesh and the
    // usual caster, 300 switch to the tiny mesh for both passes.
    for (const Case& c : {Case{20, coarse, cylinder.ShadowCaster()}, Case{300, tiny, tiny}}) {
        SCOPED_TRACE(c.count);
        // Only the far items are switched; the near cylinder stays enabled in both cases and
        // accounts for the one full mesh expected below.
        for (size_t i = 0; i < far.size(); ++i) far[i]->SetEnabled(i < c.count);
        Step();
        const auto& frame = Rt().GetSystem<RenderSystem>().LastFrame();
        int drawn = 0, cast = 0, full = 0;
        for (const auto& b : frame.batches) {
            // The frame's list holds colour and shadow batches together. In the crowd case the
            // same tiny mesh is drawn and cast, so castsShadows is what keeps the two counts
            // apart.
            if (b.mesh == c.drawn && !b.castsShadows) drawn += static_cast<int>(b.visible);
            if (b.mesh == c.cast && b.castsShadows) cast += static_cast<int>(b.total);
            if (b.mesh == &cylinder && !b.castsShadows) full += static_cast<int>(b.visible);
        }
        EXPECT_EQ(drawn, static_cast<int>(c.count));
        // At least, not exactly: with 20 far items the near cylinder uses the same caster mesh,
        // which brings the total to 21.
        EXPECT_GE(cast, static_cast<int>(c.count));
        EXPECT_EQ(full, 1);
        EXPECT_EQ(Stats().batches, 2) << "the near one and the far ones";
        // With 20 items near and far share one caster, hence one call. With 300 the far ones cast
        // the tiny mesh while the near one keeps the usual caster, hence two.
        EXPECT_EQ(Stats().shadowDrawCalls, c.count < 100 ? 1 : 2);
    }
}

TEST_F(NullRenderTest, MaterialInstancesStillBatchAndOutlinesCostOneCallPerBatch) {
    auto shared = LitMaterial(Color::White());
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 10; ++i) rs.push_back(MakeShape(PrimitiveType::Cube, shared, {i - 5.0f, 0, 0}));
    // What edible objects do: their own instance, an outline width, a colour change.
    for (int i = 0; i < 4; ++i) {
        // GetMaterial gives this renderer its own copy, so the changes below leave the other six
        // cubes alone. Writing to the shared material instead would outline all ten.
        Material* m = rs[static_cast<size_t>(i)]->GetMaterial();
        m->SetFloat("_OutlineWidth", 8);
        m->SetColor("_BaseColor", Color(0, 1, 0));
    }
    Step();
    EXPECT_EQ(Stats().batches, 1);
    EXPECT_EQ(Stats().outlineDrawCalls, 1);
    // One colour call for the ten cubes plus one outline call for the four outlined ones; without
    // a light there is no shadow call.
    EXPECT_EQ(Stats().drawCalls, 2);
    const auto& frame = Rt().GetSystem<RenderSystem>().LastFrame();
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].outlined, 4u);
    // The outlined instances come first and carry their own colour and width.
    EXPECT_FLOAT_EQ(frame.instances[frame.batches[0].first].outline.w, 8.0f);
    EXPECT_FLOAT_EQ(frame.instances[frame.batches[0].first].baseColor.g, 1.0f);
    // Red is the telling channel: the shared white has green at 1 as well, so only a red of 0
    // shows that the instance's own colour arrived.
    EXPECT_FLOAT_EQ(frame.instances[frame.batches[0].first].baseColor.r, 0.0f);
    EXPECT_NE(rs[0]->SharedMaterial(), shared.get()) << "GetMaterial made an instance";
    EXPECT_EQ(shared->GetFloat("_OutlineWidth"), 0.0f) << "the shared material is untouched";
}

TEST_F(NullRenderTest, CullingByFrustumLayerMaskAndEnabledState) {
    auto mat = LitMaterial(Color::White());
    MakeShape(PrimitiveType::Cube, mat, {0, 0, 0});
    MakeShape(PrimitiveType::Cube, mat, {0, 0, -40});  // behind the camera
    MeshRenderer* onLayer = MakeShape(PrimitiveType::Cube, mat, {1, 0, 0});
    onLayer->gameObject()->SetLayer(8);
    MeshRenderer* disabled = MakeShape(PrimitiveType::Cube, mat, {2, 0, 0});
    disabled->SetEnabled(false);
    MeshRenderer* inactive = MakeShape(PrimitiveType::Cube, mat, {3, 0, 0});
    inactive->gameObject()->SetActive(false);
    Step();
    // Of the five cubes, the one at the origin and the one on layer 8 count. The others drop out
    // for being behind the camera, disabled or on an inactive object.
    EXPECT_EQ(Stats().instances, 2);
    // Clears bit 8 and leaves every other layer visible, so only the cube on layer 8 disappears.
    cam->cullingMask = LayerMask::Everything & ~(1u << 8);
    Step();
    EXPECT_EQ(Stats().instances, 1);
    Object::Destroy(onLayer->gameObject());
    // The mask is opened again before counting, so that the count of 1 comes from the destroyed
    // object and not from the layer filter.
    cam->cullingMask = LayerMask::Everything;
    Step(2);
    EXPECT_EQ(Stats().instances, 1);
}

TEST_F(NullRenderTest, ShadowPassDrawsCastersAndKeepsNonCastersOut) {
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    auto mat = LitMaterial(Color::White());
    MeshRenderer* floor = MakeShape(PrimitiveType::Plane, mat, {0, 0, 0});
    floor->castShadows = false;
    MakeShape(PrimitiveType::Cube, mat, {0, 0.5f, 0});
    Step();
    // Floor and cube are both drawn, which makes two colour batches, but only the cube reaches the
    // shadow pass.
    EXPECT_EQ(Stats().shadowDrawCalls, 1);
    EXPECT_EQ(Stats().batches, 2);
    // Shadow casters of every colour batch together by mesh, with the mesh's simplest stand-in.
    for (int i = 0; i < 5; ++i) MakeShape(PrimitiveType::Sphere, LitMaterial(Color(0.2f * i, 0, 0)), {i - 2.0f, 0.5f, 2});
    Step();
    // One call for the cube and one for the five spheres, although each sphere has a material of
    // its own.
    EXPECT_EQ(Stats().shadowDrawCalls, 2);
    const auto& frame = Rt().GetSystem<RenderSystem>().LastFrame();
    // A total of 5 picks out the sphere casters, as the cube's shadow batch holds a single
    // instance.
    for (const auto& b : frame.batches)
        if (b.castsShadows && b.total == 5) {
            EXPECT_EQ(b.mesh, Primitives::Get(PrimitiveType::Sphere)->ShadowCaster());
        }
    QualitySettings::SetQualityLevel(0);
    Step();
    // Quality takes the level as an argument, so these lines read the settings table and not the
    // frame just drawn. 0.75 is exact in binary, so plain equality is fine.
    EXPECT_EQ(RenderSystem::Quality(0).renderScale, 0.75f);
    EXPECT_EQ(RenderSystem::Quality(0).msaaSamples, 0);
    EXPECT_GT(RenderSystem::Quality(3).shadowMapSize, RenderSystem::Quality(1).shadowMapSize);
}

TEST_F(NullRenderTest, CamerasDrawTextureTargetsFirstThenByDepth) {
    Camera* second = MakeCamera({0, 0, 0}, "Untagged");
    second->depth = 5;
    Camera* toTexture = MakeCamera({0, 0, 0}, "Untagged");
    // The highest depth of the three: sorting by depth alone would put this camera last, so
    // finding it first shows that a texture target outranks depth.
    toTexture->depth = 10;
    toTexture->targetTexture = std::make_shared<RenderTexture>(32, 32);
    cam->depth = 1;
    Step();
    const auto& views = Rt().GetSystem<RenderSystem>().LastFrame().views;
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].camera, toTexture);
    EXPECT_EQ(views[1].camera, cam);
    EXPECT_EQ(views[2].camera, second);
}

TEST_F(NullRenderTest, UiCommandsCountAsDrawCalls) {
    UiDrawList list;
    list.vertices.resize(8);
    list.indices = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    // Each command names a start in the index list and a count: 0 to 5, 6 to 11, and an empty one
    // at the end. The empty command must not count as a draw call, so 2 are expected from 3.
    list.commands = {{nullptr, 0, 6}, {nullptr, 6, 6}, {nullptr, 12, 0}};
    Rt().GetSystem<RenderSystem>().SubmitUi(list);
    Step();
    EXPECT_EQ(Stats().uiDrawCalls, 2);
    Step();
    EXPECT_EQ(Stats().uiDrawCalls, 0) << "a list is drawn in the frame it was submitted";
}

TEST_F(NullRenderTest, MaterialPropertiesAndEmissionKeyword) {
    Material m;
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_FALSE(m.HasProperty("_Custom"));
    m.SetFloat("_Custom", 2.5f);
    EXPECT_TRUE(m.HasProperty("_Custom"));
    // The property was set by name and is read by id; both must lead to the same value.
    EXPECT_FLOAT_EQ(m.GetFloat(Material::PropertyToID("_Custom")), 2.5f);
    m.SetColor("_EmissionColor", Color(1, 0, 0));
    EXPECT_EQ(m.Values().emission, Color(0, 0, 0, 1)) << "emission stays dark until the keyword is on";
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.Values().emission, Color(1, 0, 0));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    Material copy(m);
    EXPECT_EQ(copy.BatchId(), m.BatchId());
    // The keyword is off again by now, yet the colour is still stored and copied. The keyword only
    // decides whether Values() passes the emission on, so switching it never loses the colour.
    EXPECT_EQ(copy.GetColor("_EmissionColor"), Color(1, 0, 0));
}

TEST_F(NullRenderTest, ParticlesBurstRateLifetimeAndAliveWithChildren) {
    auto* g = GameObject::Create("Fx");
    g->SetActive(false);  // configured before it wakes, as a template would be
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    // Pairs of time and count. With a lifetime of 0.3 s the first 12 are gone by 0.3 s, and the 5
    // fired at 0.5 s live until 0.8 s, so the two bursts never overlap.
    ps->bursts = {{0.0f, 12}, {0.5f, 5}};
    ps->duration = 1;
    ps->startLifetime = 0.3f;
    ps->gravityModifier = 1;
    // No speed of their own, so any movement measured below comes from gravity.
    ps->startSpeed = 0;
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(g->transform());
    auto* cps = child->AddComponent<ParticleSystem>();
    // The child does not start by itself either; it runs only because Play() on the parent reaches
    // its children.
    cps->playOnAwake = false;
    cps->rateOverTime = 60;
    cps->duration = 2;
    cps->startLifetime = 0.25f;
    g->SetActive(true);

    EXPECT_FALSE(ps->IsAlive());
    ps->Play();  // with children
    Step();
    EXPECT_EQ(ps->ParticleCount(), 12);
    float y0 = ps->Particles()[0].position.y;
    Step(3);
    EXPECT_LT(ps->Particles()[0].position.y, y0) << "gravity pulls particles down";
    Step(30);  // 0.57 s: the first burst died, the second one fired
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_NEAR(cps->ParticleCount(), 15, 2) << "60 per second living 0.25 s";
    Step(40);  // 1.23 s: the parent's cycle ended and its particles died; the child still emits
    EXPECT_FALSE(ps->IsAlive(false));
    // The child emits for 2 s, so at 1.23 s it is the one that keeps the whole effect alive.
    EXPECT_TRUE(ps->IsAlive(true));
    EXPECT_GT(Stats().particles, 0);
    ps->Stop();
    // 20 frames are 0.33 s, longer than the child's 0.25 s lifetime. That is 1.57 s in all, still
    // inside the child's 2 s, so it is Stop() that ended it and not its duration.
    Step(20);
    EXPECT_FALSE(ps->IsAlive(true));
    EXPECT_EQ(Stats().particles, 0);
    EXPECT_EQ(Stats().drawCalls, 0);
}

TEST_F(NullRenderTest, PlayOnAwakeRestartsOnActivationAndClearEmpties) {
    auto* g = GameObject::Create("Fx");
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 7}};
    // Long enough that no particle dies during the test; the count changes only through Clear, the
    // restart and Emit.
    ps->startLifetime = 5;
    g->SetActive(true);
    Step();
    EXPECT_EQ(ps->ParticleCount(), 7);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    g->SetActive(false);
    g->SetActive(true);
    Step();
    EXPECT_EQ(ps->ParticleCount(), 7) << "a pooled effect plays again when re-activated";
    ps->maxParticles = 8;
    ps->Emit(5);
    // 7 living particles plus 5 would be 12; Emit fills up to the limit of 8 and drops the rest.
    EXPECT_EQ(ps->ParticleCount(), 8) << "never more than maxParticles";
}

TEST_F(NullRenderTest, DeformationSquashesOntoTheBaseAndBoundsContainIt) {
    auto* g = GameObject::Create("Slime");
    auto* skin = g->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = Primitives::Sphere(0.5f, 16, 12);
    skin->SetSharedMaterial(LitMaterial(Color::White()));
    skin->deform.squash = 0.5f;
    Vector3 top = skin->DeformPoint({0, 0.5f, 0}, {0, 1, 0});
    Vector3 bottom = skin->DeformPoint({0, -0.5f, 0}, {0, -1, 0});
    Vector3 side = skin->DeformPoint({0.5f, 0, 0}, {1, 0, 0});
    EXPECT_NEAR(bottom.y, -0.5f, 1e-5f) << "the base stays on the ground";
    // The sphere spans y from -0.5 to 0.5. Half the height is taken away measured from the base,
    // so the top ends at -0.5 + 1 * 0.5 = 0.
    EXPECT_NEAR(top.y, 0.0f, 1e-5f);
    // Half the height needs twice the area, so each horizontal axis grows by 1 / sqrt(0.5), about
    // 1.414, and 0.5 becomes about 0.707.
    EXPECT_NEAR(side.x, 0.5f / std::sqrt(0.5f), 1e-5f) << "widens to keep the volume";
    skin->deform.squash = 0;
    skin->deform.stretch = 1;
    // The direction has length 2 on purpose: only its heading may count. A stretch of 1 doubles
    // the reach, from 0.5 to 1.0, and the length must not add to that.
    skin->deform.stretchDirection = {0, 0, 2};
    EXPECT_NEAR(skin->DeformPoint({0, 0, 0.5f}, {0, 0, 1}).z, 1.0f, 1e-5f);
    skin->deform.wobbleAmplitude = 0.1f;
    skin->deform.squash = 0.4f;
    // Taken with stretch, wobble and squash all active, since the bounds must hold for the
    // combination. Bounds that were too small would let a visible mesh be culled.
    Bounds b = skin->Bounds();
    for (const Vector3& v : skin->sharedMesh->vertices) {
        // On a sphere around the origin the normalized position is the normal, so no stored
        // normals are needed here.
        Vector3 p = skin->DeformPoint(v, glm::normalize(v));
        EXPECT_TRUE(b.Contains(p)) << p.x << " " << p.y << " " << p.z;
    }
    Step();
    EXPECT_EQ(Stats().batches, 1);
}

TEST_F(NullRenderTest, RenderTextureWithoutGpuReadsBackItsClearColour) {
    RenderTexture rt(4, 2);
    rt.Clear(Color(1, 0, 0, 0.5f));
    Texture out;
    ASSERT_TRUE(rt.ReadPixels(out));
    ASSERT_EQ(out.Width(), 4);
    EXPECT_EQ(out.Pixels()[0], 255);
    EXPECT_EQ(out.Pixels()[1], 0);
    // Bytes go red, green, blue, alpha. An alpha of 0.5 is 127.5 out of 255 and rounds up to 128.
    EXPECT_EQ(out.Pixels()[3], 128);
    EXPECT_FALSE(rt.SaveToPng("/nonexistent-dir/x.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-dir/x.png"));
}

TEST_F(NullRenderTest, PrimitivesFaceOutwardAndCarryUvs) {
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule,
                      PrimitiveType::Cone, PrimitiveType::Plane, PrimitiveType::RoundedBox}) {
        auto mesh = Primitives::Get(type);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uvs.size(), mesh->vertices.size());
        EXPECT_TRUE(mesh->Validate());
        Vector3 c = mesh->GetBounds().center;
        int inward = 0;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vector3& a = mesh->vertices[mesh->indices[i]];
            Vector3 n = glm::cross(mesh->vertices[mesh->indices[i + 1]] - a, mesh->vertices[mesh->indices[i + 2]] - a);
            // The cross product follows the winding and a - c points away from the middle, so a
            // negative dot product means a triangle facing inward. This holds for convex shapes
            // around their centre; a plane has no inside and is left out.
            if (type != PrimitiveType::Plane && glm::dot(n, a - c) < -1e-6f) ++inward;
        }
        EXPECT_EQ(inward, 0) << mesh->Name();
        // Neither the shape nor its stand-ins carry triangles of no area (they cost like any other).
        std::vector<const Mesh*> all = {mesh.get(), mesh->ShadowCaster()};
        for (const Mesh::Lod& lod : mesh->lods) all.push_back(lod.mesh.get());
        for (const Mesh* m : all) {
            int flat = 0;
            for (size_t i = 0; i < m->indices.size(); i += 3) {
                const Vector3& a = m->vertices[m->indices[i]];
                Vector3 n = glm::cross(m->vertices[m->indices[i + 1]] - a, m->vertices[m->indices[i + 2]] - a);
                // The cross product is twice the triangle's area long, so its squared length is
                // compared with the square of 1e-7. That catches slivers as well as exact zeros.
                flat += glm::dot(n, n) <= 1e-14f;
            }
            EXPECT_EQ(flat, 0) << m->Name();
        }
    }
    EXPECT_NEAR(Primitives::Get(PrimitiveType::RoundedBox)->GetBounds().Size().x, 1.0f, 1e-4f);
    EXPECT_EQ(Primitives::Get("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
}

TEST_F(NullRenderTest, MalformedMeshIsRepairedWithAnError) {
    Mesh m("Broken");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2. The first triangle is good, the second points at vertex
    // 7, and the last index has no partners, so 3 of the 7 remain.
    m.indices = {0, 1, 2, 0, 1, 7, 2};
    EXPECT_FALSE(m.Validate());
    EXPECT_EQ(m.indices.size(), 3u);
    // The mesh came without normals; the repair also supplies one for each vertex. Validate
    // changes the mesh in place and still returns false.
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
}

}  // namespace
}  // namespace Slurp::Test
