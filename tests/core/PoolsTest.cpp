// Object pools: the generic pool, the manager's named pools, auto-returning effects.
#include <memory>
#include <string>

#include "CoreTest.h"
#include "core/pools/AutoReturnToPool.h"
#include "core/pools/ObjectPool.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/assets/Template.h"

using namespace Scripts::Core;
using Slurp::Test::CoreTest;

namespace {

class PoolElement : public Engine::Behaviour {};
// The registered name is what template JSON and a pool's typeFullName use to refer to the class.
SLURP_COMPONENT(PoolElement, "Tests.PoolElement");

// A second component type, for asking a pool for something other than what it was set up with.
class OtherElement : public Engine::Behaviour {};
SLURP_COMPONENT(OtherElement, "Tests.OtherElement");

class PoolsTest : public CoreTest {
protected:
    std::shared_ptr<const Engine::Template> MakeTemplate(const std::string& json) {
        auto t = Engine::Template::FromJson(json, "Tests/Template", "Tests/Template.json");
        templates.push_back(t);
        return t;
    }
    ObjectPoolManager* MakeManager(std::vector<SerializableObjectPool> configs) {
        auto* go = Make("Pools");
        // Inactive while the list is filled, so the configurations are in place before the manager
        // is first activated.
        go->SetActive(false);
        auto* m = go->AddComponent<ObjectPoolManager>();
        m->poolConfigurations = std::move(configs);
        go->SetActive(true);
        return m;
    }
    SerializableObjectPool Config(std::string title, std::string type, std::shared_ptr<const Engine::Template> t) {
        SerializableObjectPool c;
        c.title = std::move(title);
        c.typeFullName = std::move(type);
        c.objectTemplate = std::move(t);
        // A capacity does not create copies in advance:
        // FirstTakeCreatesExactlyNamedCopyAndReturnReusesIt still finds no idle ones before the
        // first take.
        c.initialCapacity = 4;
        return c;
    }
    // Holds a reference to each template for the life of the fixture, so none is freed while a
    // manager made in a test may still use it.
    std::vector<std::shared_ptr<const Engine::Template>> templates;
};

}  // namespace

TEST(GenericPoolTest, LifoReuseCreationOnDemandAndIdleLimit) {
    int created = 0, destroyed = 0;
    ObjectPool<int*>::Settings s;
    // Owns the integers, while the pool passes raw pointers around. Each has its own allocation,
    // so growth of the vector does not move them.
    std::vector<std::unique_ptr<int>> storage;
    s.create = [&] {
        storage.push_back(std::make_unique<int>(created++));
        return storage.back().get();
    };
    s.onDestroy = [&](int*) { ++destroyed; };
    // Limits idle elements only: three can be out at once, as the takes below show.
    s.maxSize = 2;
    ObjectPool<int*> pool(s);
    EXPECT_EQ(pool.CountAll(), 0);
    int* a = pool.Get();
    int* b = pool.Get();
    int* c = pool.Get();
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);  // third idle one is over the limit
    // a and b fill the two idle places, so c goes to onDestroy instead of being kept.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.Get(), b);  // last in, first out
    // The last take reuses b, so the count stays at the three elements made before.
    EXPECT_EQ(created, 3);
}

TEST_F(PoolsTest, GenericPoolCollectionCheckRefusesDoubleReturn) {
    int value = 0;
    ObjectPool<int*>::Settings s;
    // Hands out the same address each time, which is enough here because the pool is asked only
    // once while empty.
    s.create = [&] { return &value; };
    ObjectPool<int*> pool(s);
    int* e = pool.Get();
    pool.Release(e);
    pool.Release(e);
    // A second entry for the same element would let two later takes share it. The check is on
    // without being set, as only create is filled in.
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "already been released"));
}

TEST_F(PoolsTest, FirstTakeCreatesExactlyNamedCopyAndReturnReusesIt) {
    auto t = MakeTemplate(R"({"name": "Blob", "components": [{"type": "Tests.PoolElement"}]})");
    auto* m = MakeManager({Config("SlimePart", "Tests.PoolElement", t)});
    auto pool = m->GetPool<PoolElement>("SlimePart");
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool.CountInactive(), 0);
    PoolElement* e = pool.Get();
    ASSERT_NE(e, nullptr);
    // The copy carries the template's name with nothing added. AutoReturnToPool depends on this,
    // as the two tests at the end show.
    EXPECT_EQ(e->gameObject()->Name(), "Blob");
    EXPECT_EQ(e->gameObject()->GetScene(), m->gameObject()->GetScene());
    pool.Release(e);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    // The same pointer comes back, and it has to be active again after the release switched it
    // off.
    EXPECT_EQ(pool.Get(), e);
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
}

TEST_F(PoolsTest, TypeNamesResolveByRegistryQualifiedNameOrBuiltInKinds) {
    auto t = MakeTemplate(R"({"name": "Splash", "components": [{"type": "ParticleSystem"}, {"type": "Tests.PoolElement"}]})");
    // Both "Particles" and "ParticleSystem" lead to the particle component. Entry e uses the C++
    // qualified name, so moving PoolElement out of the unnamed namespace would break it. The
    // unknown type in f costs only its own pool.
    auto* m = MakeManager({Config("a", "Particles", t), Config("b", "ParticleSystem", t), Config("c", "GameObject", t),
                           Config("d", "Tests.PoolElement", t), Config("e", "(anonymous namespace)::PoolElement", t),
                           Config("f", "NoSuchType", t)});
    EXPECT_TRUE(m->GetPool<Engine::ParticleSystem>("a"));
    EXPECT_TRUE(m->GetPool<Engine::ParticleSystem>("b"));
    EXPECT_TRUE(m->GetPool<Engine::GameObject>("c"));
    EXPECT_TRUE(m->GetPool<PoolElement>("d"));
    EXPECT_TRUE(m->GetPool<PoolElement>("e"));
    EXPECT_FALSE(m->GetPool<PoolElement>("f"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "NoSuchType"));
    Engine::GameObject* bare = m->GetPool<Engine::GameObject>("c").Get();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Name(), "Splash");
}

TEST_F(PoolsTest, SameTitleTwiceKeepsTheSecondAndWrongTypeGivesNothing) {
    auto t = MakeTemplate(R"({"name": "Xp", "components": [{"type": "Tests.PoolElement"}, {"type": "Tests.OtherElement"}]})");
    // Pools are keyed by title alone. The second entry replaces the first, so asking for
    // PoolElement gives an empty handle and does not fall back to the earlier pool.
    auto* m = MakeManager({Config("XpUi", "Tests.PoolElement", t), Config("XpUi", "Tests.OtherElement", t)});
    EXPECT_FALSE(m->GetPool<PoolElement>("XpUi"));
    EXPECT_TRUE(m->GetPool<OtherElement>("XpUi"));
    EXPECT_FALSE(m->GetPool<OtherElement>(""));
}

TEST_F(PoolsTest, MissingComponentHandsOutNothingAndLeavesAnIdleCopy) {
    auto t = MakeTemplate(R"({"name": "Plain"})");
    auto* m = MakeManager({Config("p", "Tests.PoolElement", t)});
    auto pool = m->GetPool<PoolElement>("p");
    EXPECT_EQ(pool.Get(), nullptr);
    // The second take makes another copy and does not try the first again, which is why two copies
    // are counted below. Any further object in the scene would change that total.
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::Transform>(true).size(), 3u);  // manager + two copies
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Plain"));
}

TEST_F(PoolsTest, PoolHandleOutlivesItsManagerSafely) {
    auto t = MakeTemplate(R"({"name": "Blob", "components": [{"type": "Tests.PoolElement"}]})");
    auto* m = MakeManager({Config("SlimePart", "Tests.PoolElement", t)});
    auto pool = m->GetPool<PoolElement>("SlimePart");
    PoolElement* e = pool.Get();
    // Destroys at once, with no frame in between, so the handle must notice on its next use that
    // the pool has gone.
    Engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_FALSE(pool);
    pool.Release(e);  // no pool any more: nothing happens
    EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(PoolsTest, GetSceneObjectRefusesOtherObjects) {
    auto* go = Make("G");
    EXPECT_EQ(ObjectPoolManager::GetSceneObject(go->transform()), go);
    // A null object ends in an exception, not in a null result that a caller could overlook.
    EXPECT_THROW(ObjectPoolManager::GetSceneObject(nullptr), std::runtime_error);
}

TEST_F(PoolsTest, AutoReturnReturnsInTheFirstFrameWithoutLiveParticles) {
    auto t = MakeTemplate(R"({"name": "WaterSplashTinySharp", "components": [
        {"type": "ParticleSystem", "duration": 0.1, "startLifetime": 0.2, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 5}]},
        {"type": "AutoReturnToPool"}]})");
    // Title and template name are the same, which the return relies on: in the next test they
    // differ and the effect stays out.
    auto* m = MakeManager({Config("WaterSplashTinySharp", "ParticleSystem", t)});
    auto pool = m->GetPool<Engine::ParticleSystem>("WaterSplashTinySharp");
    Engine::ParticleSystem* fx = pool.Get();
    ASSERT_NE(fx, nullptr);
    // Started by hand after the take, since the checks below count frames from this point.
    fx->GetComponent<AutoReturnToPool>()->Run();
    int frames = 0, deadAfter = -1;
    // Gives up after 200 frames, or 4 s, so an effect that is not returned fails the next check
    // instead of looping on.
    while (fx->gameObject()->activeSelf() && frames < 200) {
        Step(1, 0.02f);
        ++frames;
        // Notes the first frame that ends with the effect still active but without live particles.
        // Five particles burst at time 0 and live 0.2 s, so that comes after about 10 frames, and
        // the return is due one frame later.
        if (deadAfter < 0 && fx->gameObject()->activeSelf() && !fx->IsAlive(true)) deadAfter = frames;
    }
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_GT(frames, 5);  // the burst lived 0.2 s
    // The routine checks after Update; particles age later in the frame.
    EXPECT_EQ(frames, deadAfter + 1);
    EXPECT_EQ(pool.CountInactive(), 1);
}

TEST_F(PoolsTest, AutoReturnWithoutMatchingPoolLeavesTheEffect) {
    auto t = MakeTemplate(R"({"name": "Splash", "components": [{"type": "ParticleSystem"}, {"type": "AutoReturnToPool"}]})");
    // The pool is called "Other" and the object "Splash", so no pool fits the effect's name.
    auto* m = MakeManager({Config("Other", "ParticleSystem", t)});
    Engine::ParticleSystem* fx = m->GetPool<Engine::ParticleSystem>("Other").Get();
    fx->GetComponent<AutoReturnToPool>()->Run();
    // After 4 s the effect is still active: it is neither returned nor switched off.
    Step(200, 0.02f);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
}
