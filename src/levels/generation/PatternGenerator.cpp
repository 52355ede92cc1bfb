/*
 * Fills a generator's transform with copies of one item template, laid out in the chosen pattern.
 * Generate settles the template, clears the old children, cuts the counts down and hands over to
 * Layout, which runs one layout method. A layout creates each item under the generator, has
 * SetupItem give it its name, level and xp, sizes it with ScaleObject and turns it. Rectangles are
 * placed in the generator's local space, while circles, columns, pyramids and splines use world
 * positions. Columns and pyramids must scale an item before measuring it, because its height
 * decides where the next ones go.
 */
#include "levels/generation/PatternGenerator.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/services/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "gameplay/edibles/Edible.h"
#include "levels/generation/InfiniteJump.h"
#include "levels/generation/PatternLayout.h"
#include "levels/generation/SelfRotation.h"

namespace Generation {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
using CoreLog = Scripts::Core::Log;

namespace {
constexpr float TrainSpeed = 1.5f;  // units per second of a moving spline train

// Height and centre offset of an item's own collider at local scale `s` along y (pyramid layers).
void ColliderExtent(GameObject* item, float s, float& height, Vector3& offset) {
    // Both results start at zero, so an item without a collider, or with one of a kind not handled
    // below, keeps its pivot on the layer's height and adds nothing to the layer.
    height = 0.0f;
    offset = Vector3(0.0f);
    auto* collider = item->GetComponent<Engine::Collider>();
    if (!collider) return;
    if (auto* box = dynamic_cast<Engine::BoxCollider*>(collider)) {
        // A box 1 high with its centre at y 0.5, at scale 2, gives height 2 and an offset of 1
        // along y.
        height = box->Size().y * s;
        offset = box->Center() * s;
    } else if (auto* sphere = dynamic_cast<Engine::SphereCollider*>(collider)) {
        height = 2.0f * sphere->Radius() * s;
        offset = sphere->Center() * s;
    } else if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(collider)) {
        height = capsule->Height() * s;
        offset = capsule->Center() * s;
    } else if (dynamic_cast<Engine::MeshCollider*>(collider)) {
        // For a mesh collider the size is taken from the mesh of a filter on the item or below it.
        // Extents are half sizes, hence the doubling; without a mesh both results stay zero.
        auto* filter = item->GetComponentInChildren<Engine::MeshFilter>(true);
        if (filter && filter->sharedMesh) {
            const Engine::Bounds& b = filter->sharedMesh->GetBounds();
            height = 2.0f * b.extents.y * s;
            offset = b.center * s;
        }
    }
}

// Height of everything that takes room in a stack: the union of the item's solid colliders
// (itself and its children), or of its renderers when it has no collider. False when it has
// neither.
bool StackHeight(GameObject* item, float& height) {
    bool found = false;
    Engine::Bounds all;
    for (auto* c : item->GetComponentsInChildren<Engine::Collider>(true)) {
        // A trigger takes no room: counting it would leave a gap between stacked items.
        if (c->IsTrigger()) continue;
        Engine::Bounds b = c->Bounds();
        // The first bounds replace `all` instead of joining it, or its default value would become
        // part of the union.
        if (found) all.Encapsulate(b);
        else all = b;
        found = true;
    }
    // This also covers an item whose colliders are all triggers: it is measured by what is drawn.
    if (!found) {
        for (auto* r : item->GetComponentsInChildren<Engine::Renderer>(true)) {
            Engine::Bounds b = r->Bounds();
            if (found) all.Encapsulate(b);
            else all = b;
            found = true;
        }
    }
    height = found ? all.Size().y : 0.0f;
    return found;
}

// Compares the squared length, so a vector shorter than 0.00001 counts as zero.
bool IsZero(const Vector3& v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

// The ranges here hold for each field alone. The product of rows and columns is checked later, in
// ClampCounts, which also catches counts set from code.
void PatternGenerator::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "itemTemplate", itemTemplate);
    Engine::Field(v, "sprite", sprite);
    Engine::Field(v, "patternType", patternType);
    Engine::FieldInRange(v, "xpTotal", xpTotal, 0, 10000000);
    Engine::Field(v, "rotation", rotation);
    Engine::Field(v, "rotationOffset", rotationOffset);
    Engine::Field(v, "randomSpawn", randomSpawn);
    Engine::FieldInRange(v, "width", width, 0.0f, 1000.0f);
    Engine::FieldInRange(v, "length", length, 0.0f, 1000.0f);
    Engine::FieldInRange(v, "amount", amount, 0, MaxItems);
    Engine::Field(v, "randomRotate", randomRotate);
    Engine::Field(v, "jump", jump);
    Engine::Field(v, "spline", spline);
    Engine::FieldInRange(v, "spiralDistance", spiralDistance, 0.001f, 100.0f);
    Engine::FieldInRange(v, "radiusIncrement", radiusIncrement, 0.0f, 100.0f);
    Engine::FieldInRange(v, "scalingFactor", scalingFactor, 0.0f, 100.0f);
    Engine::Field(v, "randomLocalOffset", randomLocalOffset);
    Engine::FieldInRange(v, "rows", rows, 1, 100);
    Engine::FieldInRange(v, "columns", columns, 1, 100);
    Engine::Field(v, "baseOffset", baseOffset);
    Engine::FieldInRange(v, "elementCount", elementCount, 0, MaxItems);
    Engine::FieldInRange(v, "radius", radius, 0.0f, 1000.0f);
    Engine::Field(v, "rotateTowardsCenter", rotateTowardsCenter);
    Engine::FieldInRange(v, "level", level, 1, 1000);
    Engine::FieldInRange(v, "scale", scale, 0.01f, 100.0f);
}

// An empty folder keeps the authored template. Otherwise the template is swapped for the one of
// the same root name in that pack, so a pack needs an item under each name its levels use. The
// swap is stored in the member, and a later call starts from it.
void PatternGenerator::Generate(const std::string& folder) {
    if (!itemTemplate || !itemTemplate->Root()) {
        CoreLog::Error("Prefab is not assigned!");
        Engine::Log::Error("Prefab is not assigned! (generator \"" + Name() + "\")");
        return;
    }
    if (!folder.empty()) {
        std::string path = "Items/" + folder + "/" + itemTemplate->Root()->Name();
        itemTemplate = Engine::Resources::Load<Engine::Template>(path);
        if (!itemTemplate || !itemTemplate->Root()) {
            // With the template reset, later calls stop at the first check until a new one is
            // assigned.
            itemTemplate.reset();
            CoreLog::Error("Prefab is not loaded!");
            Engine::Log::Error("Prefab is not loaded! " + path + " (generator \"" + Name() + "\")");
            return;
        }
    }
    // Clearing waits until the template is known to be good, so a failed call leaves the earlier
    // items standing. The counts are cut before Layout because the layouts loop over them
    // unchecked.
    Clear();
    ClampCounts();
    Layout();
}

void PatternGenerator::ClampCounts() {
    // A generator lays out at most MaxItems objects: an authored count beyond that (a typo,
    // 3000 x 3000) would build millions of objects and run out of memory. One error line, and
    // the level loads with the count cut down.
    auto clamp = [&](int& count, const char* field, int limit) {
        // Zero and negative counts pass through; the layouts then create nothing.
        if (count <= limit) return;
        Engine::Log::Error("Generator \"" + Name() + "\": " + field + " " + std::to_string(count) + " is more than " +
                           std::to_string(limit) + "; laid out with " + std::to_string(limit) + ".");
        count = limit;
    };
    clamp(amount, "amount", MaxItems);
    clamp(elementCount, "elementCount", MaxItems);
    clamp(rows, "rows", MaxItems);
    clamp(columns, "columns", MaxItems);
    // The product is taken in 64 bits because two large counts could overflow an int. Rows are
    // kept and columns give way: under a limit of 1000, 30 rows would leave 1000 / 30 = 33
    // columns, 990 items.
    if (rows > 0 && columns > 0 && static_cast<int64_t>(rows) * columns > MaxItems)
        clamp(columns, "rows x columns: columns", std::max(1, MaxItems / rows));
}

// Destroys every child, hand-placed ones included, so nothing else should be parented to a
// generator. The loop relies on the destruction being immediate: the child count must fall on each
// pass or it would not end.
void PatternGenerator::Clear() {
    Engine::Transform* t = transform();
    while (t->ChildCount() > 0) Object::DestroyImmediate(t->GetChild(t->ChildCount() - 1)->gameObject());
    // The follower sat on the train's leading item, which has just been destroyed.
    _splineFollower = nullptr;
}

void PatternGenerator::Layout() {
    // There is no default case: the throw below is reached only by a stored number that matches
    // none of the patterns.
    switch (patternType) {
        case PatternType::Rectangle: RectangleLayout(); return;
        case PatternType::Circle: CircleLayout(); return;
        case PatternType::Column: ColumnLayout(); return;
        case PatternType::Pyramid: PyramidLayout(); return;
        case PatternType::RectangleStroke: RectangleStrokeLayout(); return;
        case PatternType::Spline: SplineLayout(); return;
        case PatternType::Spiral: SpiralLayout(); return;
    }
    throw std::out_of_range("patternType " + std::to_string(static_cast<int>(patternType)) + " of \"" + Name() +
                            "\" is not a pattern");
}

// ---- item helpers ---------------------------------------------------------------------------

GameObject* PatternGenerator::CreateItem() { return Engine::Instantiate(itemTemplate->Root(), transform(), false); }

// Takes a world pose, unlike CreateItem, whose callers set the position afterwards.
GameObject* PatternGenerator::CreateItemAt(const Vector3& worldPosition, const Quaternion& worldRotation) {
    return Engine::Instantiate(itemTemplate->Root(), worldPosition, worldRotation, transform());
}

// The name must be exactly the template's, because a level's targets are matched against the names
// of placed objects. An item without an Edible gets the name alone.
void PatternGenerator::SetupItem(GameObject* item, float xpEach) const {
    item->SetName(itemTemplate->Root()->Name());
    if (auto* edible = item->GetComponent<Gameplay::Edible>()) {
        edible->SetLevel(level);
        edible->SetXp(xpEach);
    }
}

// The size is read from one renderer on the item or below it, and the resulting scale replaces the
// template's on all three axes. An item that draws nothing keeps its own scale.
void PatternGenerator::ScaleObject(GameObject* item) const {
    auto* renderer = item->GetComponentInChildren<Engine::Renderer>(true);
    if (!renderer) return;
    float s = UniformScaleFor(renderer->Bounds().Size(), level, scale);
    item->transform()->SetLocalScale(Vector3(s));
}

// Shifts along x and z only, so items stay at their height: an offset of (0.2, 0, 0.1) moves an
// item by up to 0.2 in x and 0.1 in z, either way. With `world` the shift follows the world's
// axes, otherwise the generator's.
void PatternGenerator::Jitter(GameObject* item, bool world) const {
    if (IsZero(randomLocalOffset)) return;
    float dx = Engine::Random::Range(-randomLocalOffset.x, randomLocalOffset.x);
    float dz = Engine::Random::Range(-randomLocalOffset.z, randomLocalOffset.z);
    Engine::Transform* t = item->transform();
    if (world) t->SetPosition(t->Position() + Vector3(dx, 0.0f, dz));
    else t->SetLocalPosition(t->LocalPosition() + Vector3(dx, 0.0f, dz));
}

// Replaces the whole local rotation, so an authored `rotation` or a facing given at creation is
// lost.
void PatternGenerator::RandomTurn(GameObject* item) const {
    item->transform()->SetLocalEulerAngles(Vector3(0.0f, Engine::Random::Range(0.0f, 360.0f), 0.0f));
}

void PatternGenerator::StandardRotation(GameObject* item) const {
    if (randomRotate) RandomTurn(item);
    else item->transform()->SetLocalEulerAngles(rotation);
}

// ---- layouts --------------------------------------------------------------------------------

void PatternGenerator::RectangleLayout() {
    // The random form takes its count from `amount` and its ground from width and length, centred
    // on the generator; the grid form uses rows, columns and baseOffset instead.
    if (randomSpawn) {
        float xp = XpEach(xpTotal, amount);
        for (int i = 0; i < amount; ++i) {
            float x = Engine::Random::Range(-width / 2.0f, width / 2.0f);
            float z = Engine::Random::Range(-length / 2.0f, length / 2.0f);
            GameObject* item = CreateItem();
            item->transform()->SetLocalPosition(Vector3(x, 0.0f, z));
            SetupItem(item, xp);
            Jitter(item, false);
            ScaleObject(item);
            StandardRotation(item);
        }
        return;
    }
    // ClampCounts has bounded this product, so it fits an int. The count given to XpEach has to
    // match the number of items the loops create.
    float xp = XpEach(xpTotal, rows * columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            GameObject* item = CreateItem();
            item->transform()->SetLocalPosition(GridPosition(row, column, rows, columns, baseOffset));
            SetupItem(item, xp);
            Jitter(item, false);
            ScaleObject(item);
            StandardRotation(item);
        }
    }
}

void PatternGenerator::RectangleStrokeLayout() {
    float xp = XpEach(xpTotal, StrokeItemCount(rows, columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Skipped cells still use up their row and column, so the border items stand exactly
            // where the full grid would put them.
            if (!IsBorderCell(row, column, rows, columns)) continue;
            GameObject* item = CreateItem();
            item->transform()->SetLocalPosition(GridPosition(row, column, rows, columns, baseOffset));
            SetupItem(item, xp);
            Jitter(item, false);
            ScaleObject(item);
            StandardRotation(item);
        }
    }
}

void PatternGenerator::CircleLayout() {
    if (elementCount <= 0) return;
    const Vector3 centre = transform()->Position();
    // Items under a generator that carries a SelfRotation are flagged as moving, since they are
    // its children and turn with it.
    const bool moving = GetComponent<SelfRotation>() != nullptr;
    const float xp = XpEach(xpTotal, elementCount);
    for (int i = 0; i < elementCount; ++i) {
        Vector3 position;
        if (randomSpawn) {
            Engine::Vector2 p = Engine::Random::InsideUnitCircle();
            // The random point lies within a circle of radius 1 and is stretched to size: with
            // radius 4, (0.5, -0.25) lands 2 along x and -1 along z from the centre.
            position = centre + Vector3(p.x * radius, 0.0f, p.y * radius);
        } else {
            position = centre + CirclePosition(i, elementCount, radius);
        }
        GameObject* item = CreateItemAt(position, Quaternion(1, 0, 0, 0));
        if (auto* edible = item->GetComponent<Gameplay::Edible>()) edible->SetMoving(moving);
        if (jump) item->AddComponent<InfiniteJump>();
        SetupItem(item, xp);
        // The position was given in world coordinates, so the shift is too. It comes before
        // LookAt, which needs the final place to aim from.
        Jitter(item, true);
        ScaleObject(item);
        if (rotateTowardsCenter) {
            // LookAt aims the item's forward axis at the centre and the added half turn makes it
            // point outward when `rotation` is zero. This branch takes precedence over
            // randomRotate.
            item->transform()->LookAt(centre);
            item->transform()->Rotate(Vector3(rotation.x, rotation.y + 180.0f, rotation.z));
        } else {
            StandardRotation(item);
        }
    }
}

// Builds a tower upwards from the generator's position. `height` is the running top: items 0.4,
// 0.3 and 0.5 high are placed at 0, 0.4 and 0.7 above the base.
void PatternGenerator::ColumnLayout() {
    if (elementCount <= 0) return;
    const Vector3 base = transform()->Position();
    const float xp = XpEach(xpTotal, elementCount);
    float height = 0.0f;
    Vector3 runningRotation = rotation;
    for (int i = 0; i < elementCount; ++i) {
        GameObject* item = CreateItem();
        SetupItem(item, xp);
        if (auto* edible = item->GetComponent<Gameplay::Edible>()) edible->Stack();
        ScaleObject(item);
        // Each item rests on the one below by its whole collider (a bottle's neck and cap
        // included): spacing by the first renderer alone sank every item into the one below
        // and the tower toppled by itself. An item without a collider falls back to its
        // renderers' bounds.
        float h = 0.0f;
        // Measured after ScaleObject, as the bounds must be those of the final size. An item with
        // nothing to measure is not moved and leaves the top where it was.
        if (StackHeight(item, h)) {
            item->transform()->SetPosition(Vector3(base.x, base.y + height, base.z));
            height += h;
        }
        if (randomRotate) {
            RandomTurn(item);
        } else if (IsZero(rotationOffset)) {
            item->transform()->SetLocalEulerAngles(rotation);
        } else {
            // The offset is added after use, so the first item has the plain rotation: with an
            // offset of 15 degrees about y, the items stand at 0, 15 and 30 degrees beyond it.
            item->transform()->SetLocalEulerAngles(runningRotation);
            runningRotation += rotationOffset;
        }
    }
}

// Each layer has one row and one column fewer than the one below, until the shorter side runs out:
// 4 x 3 gives layers of 12, 6 and 2 items.
void PatternGenerator::PyramidLayout() {
    const int total = CalculateTotalItems(rows, columns);
    const float xp = XpEach(xpTotal, total);
    const Vector3 g = transform()->Position();
    const float d = baseOffset;
    float y = 0.0f;
    int placed = 0;
    for (int j = 0; j < std::min(rows, columns); ++j) {
        const int r = rows - j, c = columns - j;
        if (r * c <= 0) break;
        float tallest = 0.0f;
        for (int i = 0; i < r; ++i) {
            for (int k = 0; k < c && placed < total; ++k) {
                // Each layer is centred on the generator, which sets its items over the gaps
                // below: with a spacing of 1, three columns stand at -1, 0 and 1, and the two
                // above them at -0.5 and 0.5.
                Vector3 p(d * k - d * (c - 1) / 2.0f + g.x, y + g.y, d * i - d * (r - 1) / 2.0f + g.z);
                GameObject* item = CreateItemAt(p, Quaternion(1, 0, 0, 0));
                SetupItem(item, xp);
                if (auto* edible = item->GetComponent<Gameplay::Edible>()) edible->Pyramid();
                StandardRotation(item);
                ScaleObject(item);
                float m;
                Vector3 o;
                // Reads the local scale that ScaleObject has just set, so these two steps cannot
                // change places.
                ColliderExtent(item, item->transform()->LocalScale().y, m, o);
                // Subtracting the offset puts the collider's centre, not the item's pivot, on the
                // layout point, so items with different pivots still line up.
                item->transform()->SetPosition(p - o);
                tallest = std::max(tallest, m);
                ++placed;
            }
        }
        // The next layer clears the tallest item of this one; shorter items leave a gap above
        // them.
        y += tallest;
    }
}

// A positive baseOffset makes the items a moving train: the first gets a follower and the others a
// positioner that trails it. Otherwise they stand still at the places SplinePercent gives.
void PatternGenerator::SplineLayout() {
    if (!spline) {
        Engine::Log::Warning("Spline Computer is not set.");
        return;
    }
    if (amount <= 0) return;
    const float xp = XpEach(xpTotal, amount);
    auto* ownSpline = GetComponent<Engine::Spline>();
    // This is the curve's length and hides the generator's own `length` field within the method.
    const float length = spline->Length();
    for (int i = 0; i < amount; ++i) {
        double percent = SplinePercent(i, amount, baseOffset);
        // A train's car starts where its positioner will keep it, `baseOffset` x i behind the
        // leader: laid all on the leader's spot, the cars overlapped and burst apart.
        if (baseOffset > 0.0f && length > 0.0f) {
            double d = -static_cast<double>(baseOffset) * i;
            // Wraps a distance behind the start round to the far end of the loop. On a curve 10
            // long with baseOffset 2, the second item has d = -2, which becomes 8 and gives
            // percent 0.8.
            d -= std::floor(d / length) * length;
            percent = d / length;
        }
        Engine::SplineSample at = spline->Evaluate(percent);
        // The authored rotation is multiplied on the right, so it turns the item about its own
        // axes after it faces along the curve.
        Quaternion facing = Engine::Quat::LookRotation(at.forward, Engine::Vec3::Up) * Engine::Quat::Euler(rotation);
        GameObject* item = CreateItemAt(at.position, facing);
        if (baseOffset > 0.0f) {
            if (i == 0) {
                auto* follower = item->AddComponent<Engine::SplineFollower>();
                follower->spline = ownSpline;
                follower->followSpeed = TrainSpeed;
                follower->wrapMode = Engine::SplineWrapMode::Loop;
                // Kept for the items that follow, which need it as their target; the leader
                // therefore has to be created first.
                _splineFollower = follower;
            } else {
                auto* positioner = item->AddComponent<Engine::SplinePositioner>();
                positioner->spline = ownSpline;
                positioner->followTarget = _splineFollower;
                // The same spacing as the starting place worked out above, so the cars do not jump
                // when the positioners take over.
                positioner->followTargetDistance = baseOffset * static_cast<float>(i);
                positioner->followLoop = true;
            }
        }
        SetupItem(item, xp);
        ScaleObject(item);
        // A random turn replaces the facing along the curve; without it, the pose given at
        // creation stands.
        if (randomRotate) RandomTurn(item);
    }
}

void PatternGenerator::SpiralLayout() {
    if (amount <= 0) return;
    const float xp = XpEach(xpTotal, amount);
    // All points are worked out before the first item is made. Each brings a direction, which the
    // item faces before the authored rotation is applied, as on a spline.
    for (const SpiralPoint& point : SpiralPoints(amount, spiralDistance, radiusIncrement, scalingFactor)) {
        Quaternion facing = Engine::Quat::LookRotation(point.direction, Engine::Vec3::Up) * Engine::Quat::Euler(rotation);
        GameObject* item = CreateItemAt(point.position, facing);
        SetupItem(item, xp);
        ScaleObject(item);
        if (randomRotate) RandomTurn(item);
    }
}

}  // namespace Generation

SLURP_COMPONENT(Generation::PatternGenerator, "PatternGenerator");
