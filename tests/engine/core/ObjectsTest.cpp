/*
 * Checks the life and structure of engine objects on a test engine: references that turn null,
 * destruction, copying, the transform tree, searches, and a frame that survives an exception. Two
 * behaviours with field lists, Linked and Counting, serve the copy tests, where the list visited
 * by VisitFields decides which members a copy takes over. Refused operations are checked through
 * the captured log, mostly next to the state they must leave unchanged. Tests build their objects
 * through the fixture and call Step where an effect waits for a frame.
 */
#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "support/TestEngine.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// A component with authored references, inside and outside its tree.
class Linked : public Behaviour {
public:
    Ref<Transform> mouth;
    Ref<GameObject> elsewhere;
    Ref<Linked> sibling;
    int speed = 0;
    // A member missing from this list would keep its default in a copy. References are visited as
    // well, which lets a copy's reference be pointed at its own tree.
    void VisitFields(FieldVisitor& v) override {
        Field(v, "mouth", mouth);
        Field(v, "elsewhere", elsewhere);
        Field(v, "sibling", sibling);
        Field(v, "speed", speed);
    }
};

// A component as CONTRIBUTING.md has one written: authored fields in VisitFields (a nested
// list of structs among them, and a mask handed over in a temporary) and run-time state in
// plain members.
class Counting : public Behaviour {
public:
    // A list element needs no base class: a VisitFields member of its own is enough for the list
    // to be copied in depth.
    struct Stage {
        std::string name;
        float seconds = 0;
        void VisitFields(FieldVisitor& v) {
            Field(v, "name", name);
            Field(v, "seconds", seconds);
        }
    };
    std::vector<Stage> stages;
    uint32_t mask = 1;
    Ref<GameObject> target;
    // Run-time state: no wrapper, no annotation.
    int eaten = 0;
    std::vector<int> seen;
    bool started = false;
    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        Field(v, "stages", stages);
        // The mask goes through the visitor as a signed int. Writing m back afterwards is what
        // brings a visited value into the member; without it a copy would keep the default mask of
        // 1.
        int m = static_cast<int>(mask);
        Field(v, "mask", m);
        mask = static_cast<uint32_t>(m);
        Field(v, "target", target);
    }
    void Start() override { started = true; }
};

class Objects : public EngineTest {
public:
    Journal j;
};

}  // namespace

TEST_F(Objects, RefTurnsNullWhenDestroyedAtTheEndOfTheFrame) {
    GameObject* g = Make("a");
    GameObject* child = Make("child", g->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> rg(g);
    // Component and transform belong to the child, so these references also show that destroying
    // the parent takes its tree along.
    Ref<Recorder> rc(r);
    Ref<Transform> rt(child->transform());

    Object::Destroy(g);
    EXPECT_TRUE(rg) << "still alive until the frame ends";
    Step();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    EXPECT_EQ(rc.Get(), nullptr);
    EXPECT_TRUE(rc == nullptr);

    // Destroying twice, or something already gone, is harmless.
    Object::Destroy(rg.Get());
    Object::DestroyImmediate(nullptr);
    Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(Objects, DestroyImmediateAndComponentDestruction) {
    GameObject* g = Make("a");
    auto* r = g->AddComponent<Recorder>();
    // The object is active, so Awake and OnEnable ran inside AddComponent, before the journal was
    // set; the expected list therefore starts at OnDisable.
    r->journal = &j;
    Ref<Recorder> ref(r);
    Object::DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    // The transform cannot go on its own.
    Object::DestroyImmediate(g->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't destroy Transform component of 'a'"));
    EXPECT_TRUE(g->IsAlive());
}

TEST_F(Objects, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    GameObject* outside = Make("outside");
    GameObject* tmpl = Make("Slime");
    tmpl->SetActive(false);
    tmpl->SetTag("Player");
    tmpl->SetLayer(3);
    GameObject* mouth = Make("Mouth", tmpl->transform());
    mouth->transform()->SetLocalPosition({0, 0, 1});
    auto* a = tmpl->AddComponent<Linked>();
    auto* b = mouth->AddComponent<Linked>();
    // mouth and sibling lie inside the copied tree and must lead to the copy's own parts;
    // elsewhere lies outside it and must still lead to the same object.
    a->mouth = mouth->transform();
    a->elsewhere = outside;
    a->sibling = b;
    a->speed = 7;

    GameObject* copy = Instantiate(tmpl, Vector3{5, 0, 0}, Quat::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Slime(Clone)");
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_FALSE(copy->activeSelf());
    auto* ca = copy->GetComponent<Linked>();
    ASSERT_NE(ca, nullptr);
    Transform* copyMouth = copy->transform()->Find("Mouth");
    ASSERT_NE(copyMouth, nullptr);
    EXPECT_EQ(ca->mouth.Get(), copyMouth);
    EXPECT_EQ(ca->sibling.Get(), copyMouth->gameObject()->GetComponent<Linked>());
    EXPECT_EQ(ca->elsewhere.Get(), outside) << "references out of the tree stay";
    EXPECT_EQ(ca->speed, 7);
    // Mouth is 1 forward of a body turned 90 degrees about Y at x=5: world (6, 0, 0).
    EXPECT_TRUE(Near(copyMouth->Position(), {6, 0, 0}));

    // The component overload returns the copy's matching component.
    Linked* cb = Instantiate(b);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(cb, b);
    // Copying a component copies the object it sits on, so Mouth is the root here and takes the
    // suffix.
    EXPECT_EQ(cb->gameObject()->Name(), "Mouth(Clone)");

    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The Object you want to instantiate is null."));
}

TEST_F(Objects, ACopyStartsFreshButForItsAuthoredFieldsAndSwitch) {
    GameObject* outside = Make("outside");
    GameObject* original = Make("counter");
    auto* c = original->AddComponent<Counting>();
    c->stages = {{"warm", 1.5f}, {"hot", 0.25f}};
    // The top bit is set, so the mask passes through VisitFields as a negative int and has to come
    // back with every bit intact.
    c->mask = 0x80000005u;
    c->target = outside;
    Step();  // Start runs
    c->eaten = 12;
    c->seen = {4, 5};
    c->SetEnabled(false);
    ASSERT_TRUE(c->started);

    GameObject* copy = Instantiate(original);
    auto* cc = copy->GetComponent<Counting>();
    ASSERT_NE(cc, nullptr);
    ASSERT_EQ(cc->stages.size(), 2u);
    EXPECT_EQ(cc->stages[1].name, "hot");
    EXPECT_EQ(cc->stages[1].seconds, 0.25f);
    EXPECT_EQ(cc->mask, 0x80000005u);
    EXPECT_EQ(cc->target.Get(), outside);
    EXPECT_FALSE(cc->enabled()) << "the switch is the original's";
    EXPECT_EQ(cc->eaten, 0) << "run-time state starts fresh";
    EXPECT_TRUE(cc->seen.empty());
    // No frame has run since the copy was made, so true could only have come over from the
    // original.
    EXPECT_FALSE(cc->started);
    // The original is untouched.
    EXPECT_EQ(c->eaten, 12);
    EXPECT_EQ(c->stages.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// A field list that depends on run-time state cannot be copied field for field past the point
// where it parts: the copy keeps its defaults from there on, and the log names the field.
TEST_F(Objects, ACopyWhoseFieldListPartsIsReported) {
    class Moody : public Behaviour {
    public:
        bool extra = false;  // run-time
        int a = 0, b = 0;
        void VisitFields(FieldVisitor& v) override {
            Field(v, "a", a);
            // The original lists a, extra, b, while a new copy has extra false and lists a, b. At
            // the second place "extra" meets "b", so copying ends there: a is 1 and b stays 0.
            if (extra) Field(v, "extra", extra);
            Field(v, "b", b);
        }
    };
    GameObject* original = Make("moody");
    auto* m = original->AddComponent<Moody>();
    m->a = 1, m->b = 2, m->extra = true;
    auto* mc = Instantiate(original)->GetComponent<Moody>();
    EXPECT_EQ(mc->a, 1);
    EXPECT_EQ(mc->b, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parts from the original's at 'b'")) << log.Dump();
}

TEST_F(Objects, TransformHierarchy) {
    GameObject* p = Make("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = Make("c");
    c->transform()->SetPosition({12, 0, 0});

    // true keeps the world values, so the local ones are worked out against the parent at x = 10
    // with scale 2: (12 - 10) / 2 = 1, and scale 1 / 2 = 0.5.
    c->transform()->SetParent(p->transform(), true);
    EXPECT_TRUE(Near(c->transform()->Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(c->transform()->LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(c->transform()->LossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(c->transform()->LocalScale(), {0.5f, 0.5f, 0.5f}));

    GameObject* d = Make("d");
    d->transform()->SetLocalPosition({1, 0, 0});
    // false keeps the local values, and the world position follows: 10 + 2 * 1 = 12.
    d->transform()->SetParent(p->transform(), false);
    EXPECT_TRUE(Near(d->transform()->Position(), {12, 0, 0}));

    // A turn of 90 degrees about Y takes +Z to +X and +X to -Z, so the child 2 units along +X ends
    // up at z = -2.
    p->transform()->SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_TRUE(Near(c->transform()->Position(), {10, 0, -2}));
    EXPECT_TRUE(Near(p->transform()->Forward(), {1, 0, 0}));

    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
    d->transform()->SetAsLastSibling();
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);

    uint32_t v = c->transform()->WorldVersion();
    p->transform()->SetPosition({0, 0, 0});
    EXPECT_NE(c->transform()->WorldVersion(), v) << "moving a parent moves the child";
    // Every change counts, read or not in between (a mirror may record the version without
    // reading the values).
    v = c->transform()->WorldVersion();
    c->transform()->SetLocalPosition({2, 0, 0});
    uint32_t once = c->transform()->WorldVersion();
    c->transform()->SetLocalPosition({3, 0, 0});
    EXPECT_NE(once, v);
    EXPECT_NE(c->transform()->WorldVersion(), once);

    // c already lies below p, so this would close a loop; it is refused and p stays a root.
    p->transform()->SetParent(c->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendants"));
    EXPECT_EQ(p->transform()->Parent(), nullptr);
}

TEST_F(Objects, EulerRoundTrip) {
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{30, 45, 60}, Vector3{10, 200, 350}, Vector3{80, 10, 5}}) {
        // Several angle triples can give one rotation, 350 and -10 degrees for instance, so the
        // rotations are compared and not the angles.
        Vector3 back = Quat::ToEuler(Quat::Euler(e));
        EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(Objects, ComponentSearchesAndSceneSearches) {
    GameObject* root = Make("root");
    GameObject* hidden = Make("hidden", root->transform());
    hidden->SetActive(false);
    auto* inHidden = hidden->AddComponent<Linked>();
    GameObject* shown = Make("shown", root->transform());
    shown->SetTag("Edible");
    auto* inShown = shown->AddComponent<Linked>();

    // The hidden branch comes first among the siblings, so a search that includes inactive objects
    // finds it first, and one that leaves them out has to pass over it.
    EXPECT_EQ(root->GetComponentInChildren<Linked>(), inShown);
    EXPECT_EQ(root->GetComponentInChildren<Linked>(true), inHidden);
    EXPECT_EQ(root->GetComponentsInChildren<Linked>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Linked>(true).size(), 2u);
    // The upward search begins at the object itself, so its own transform is found before the
    // root's.
    EXPECT_EQ(inHidden->GetComponentInParent<Transform>(true), hidden->transform());
    EXPECT_EQ(FindObjectsOfType<Linked>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Linked>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Linked>(true), inHidden) << "hierarchy order";
    EXPECT_EQ(GameObject::FindWithTag("Edible"), shown);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "Find sees active objects only";

    LayerMask::SetLayerName(8, "Edible");
    EXPECT_EQ(LayerMask::NameToLayer("Edible"), 8);
    // Each layer gives one bit: 1 for Default at 0 and 256 for Edible at 8, together 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Edible"}), (1u << 0) | (1u << 8));
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    shown->SetLayer(40);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[0...31]"));
}

TEST_F(Objects, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    GameObject* g = Make("thrower");
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    r->journal = &j;
    r->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    GameObject* h = Make("next");
    h->SetActive(false);
    h->AddComponent<Recorder>()->journal = &j;
    g->SetActive(true);
    h->SetActive(true);
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    // A recorder writes its Update line before it calls onUpdate, so the thrower's own line would
    // prove nothing; the other object's line shows that the frame went on.
    EXPECT_EQ(j.Of("next.Update").size(), 1u);
}
