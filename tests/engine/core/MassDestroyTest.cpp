// Destroying many siblings in one go, in every order: the survivors keep their authored order,
// their places and lookups, and what is destroyed sees the right places while it goes.
#include <algorithm>
#include <random>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "support/TestEngine.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {

// Runs a routine for ever and notes "name@place/siblings" when it is destroyed.
class Mortal : public Behaviour {
public:
    std::vector<std::string>* seen = nullptr;
    void Start() override { StartCoroutine(Forever()); }
    Routine Forever() {
        while (true) co_await WaitForSeconds(1.0f);
    }
    void OnDestroy() override {
        Transform* t = transform();
        int siblings = t->Parent() ? t->Parent()->ChildCount() : gameObject()->GetScene()->RootCount();
        seen->push_back(Name() + "@" + std::to_string(t->GetSiblingIndex()) + "/" + std::to_string(siblings));
    }
};

class MassDestroy : public EngineTest {
public:
    std::vector<std::string> seen;

    GameObject* Spawn(const std::string& name, Transform* parent) {
        GameObject* g = Make(name, parent);
        g->AddComponent<Mortal>()->seen = &seen;
        return g;
    }
};

// Names of `list`'s objects.
std::vector<std::string> Names(const std::vector<GameObject*>& list) {
    std::vector<std::string> out;
    for (GameObject* g : list) out.push_back(g->Name());
    return out;
}

}  // namespace

TEST_F(MassDestroy, SurvivorsKeepOrderPlacesAndLookupsInEveryOrder) {
    enum Order { Creation, Reverse, Random };
    struct Case {
        const char* name;
        Order order;
        bool immediate;
    };
    const Case cases[] = {{"creation", Creation, false},
                          {"reverse", Reverse, false},
                          {"random", Random, false},
                          {"random, immediately", Random, true}};
    constexpr int N = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        GameObject* parent = Make("parent");
        std::vector<GameObject*> children, roots;
        for (int i = 0; i < N; ++i) children.push_back(Spawn("c" + std::to_string(i), parent->transform()));
        for (int i = 0; i < N; ++i) roots.push_back(Spawn("r" + std::to_string(i), nullptr));
        Step();
        const std::vector<GameObject*> rootsBefore = Rt().Scenes().GetActiveScene()->RootObjects();
        ASSERT_EQ(Rt().RunningRoutineCount(), 2u * N);

        // Two of every three go; survivors are c0, c3, c6... and r0, r3, r6...
        std::vector<GameObject*> victims;
        for (int i = 0; i < N; ++i)
            if (i % 3 != 0) victims.insert(victims.end(), {children[i], roots[i]});
        if (c.order == Reverse) std::reverse(victims.begin(), victims.end());
        if (c.order == Random) std::shuffle(victims.begin(), victims.end(), std::mt19937(11));

        // What each victim should see of its place while it goes: the live siblings then.
        std::vector<GameObject*> liveChildren = children, liveRoots = rootsBefore;
        std::vector<std::string> expected;
        for (GameObject* v : victims) {
            auto& live = v->transform()->Parent() ? liveChildren : liveRoots;
            auto at = std::find(live.begin(), live.end(), v);
            expected.push_back(v->Name() + "@" + std::to_string(at - live.begin()) + "/" + std::to_string(live.size()));
            live.erase(at);
        }
        for (GameObject* v : victims) c.immediate ? Object::DestroyImmediate(v) : Object::Destroy(v);
        Step();

        EXPECT_EQ(seen, expected);
        Transform* p = parent->transform();
        ASSERT_EQ(p->ChildCount(), N / 3);
        for (int k = 0; k < N / 3; ++k) {
            const std::string name = "c" + std::to_string(3 * k);
            EXPECT_EQ(p->GetChild(k)->Name(), name);
            EXPECT_EQ(p->GetChild(k)->GetSiblingIndex(), k);
            EXPECT_EQ(p->Find(name), p->GetChild(k));
        }
        EXPECT_EQ(p->Find("c1"), nullptr);
        EXPECT_EQ(Names(Rt().Scenes().GetActiveScene()->RootObjects()), Names(liveRoots));
        for (GameObject* r : liveRoots)
            EXPECT_EQ(Rt().Scenes().GetActiveScene()->RootObjects()[r->transform()->GetSiblingIndex()], r);
        EXPECT_EQ(Rt().RunningRoutineCount(), 2u * N / 3);

        // Moves and additions after the teardown land where asked.
        p->GetChild(N / 3 - 1)->SetAsFirstSibling();
        Make("late", p);
        EXPECT_EQ(p->GetChild(0)->Name(), "c" + std::to_string(N - 3));
        EXPECT_EQ(p->GetChild(1)->Name(), "c0");
        EXPECT_EQ(p->GetChild(N / 3)->Name(), "late");
        EXPECT_EQ(p->GetChild(N / 3)->GetSiblingIndex(), N / 3);

        // The parent takes its remaining children (and their routines) with it.
        for (GameObject* r : liveRoots)
            if (r != parent) Object::DestroyImmediate(r);
        Object::DestroyImmediate(parent);
        EXPECT_EQ(Rt().RunningRoutineCount(), 0u);
        EXPECT_EQ(Rt().Scenes().GetActiveScene()->RootCount(), static_cast<int>(rootsBefore.size()) - 1 - N);
    }
}
