/*
 * Turns a template's JSON text into a tree of objects in the engine's template scene, in two
 * passes. Build parses the text and walks it: BuildNode creates a plain object, BuildNested copies
 * another template, and both apply the node's own keys, then its components, then its children,
 * which recurse. References are only queued during the walk, since their targets may not exist
 * yet; ResolveRefs looks them up in the finished tree. Most faults are logged and skipped, so the
 * rest of the tree still gets built.
 */
#include "engine/assets/internal/TemplateBuilder.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Immortal.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/internal/JsonFields.h"

namespace Engine {

using nlohmann::json;

namespace {
// Templates being built right now, outermost first: a template that nests itself (directly
// or through others) is refused instead of recursing forever.
std::vector<std::string>& BuildStack() {
    // One list serves all builders, because a nested template is loaded through Resources and
    // built by a TemplateBuilder of its own. Example: A nests B, which nests A again. While B is
    // built the list holds A and B, so the inner A is found there and becomes an empty object.
    static Immortal<std::vector<std::string>> storage;
    std::vector<std::string>& stack = *storage;
    return stack;
}

// Keeps a path on the build stack for one scope and takes it off on whichever return ends it. The
// last entry is the one removed, so scopes must close in reverse order, as nested calls do.
struct StackEntry {
    explicit StackEntry(const std::string& p) { BuildStack().push_back(p); }
    ~StackEntry() { BuildStack().pop_back(); }
};

// Deeper trees than this are refused (no authored tree comes near it; it bounds recursion).
constexpr int MaxDepth = 64;

// Keys accepted in a plain node, a node with "template" and an override entry. These lists only
// drive the unknown-key message, so a key newly handled in ApplyObject must be added here too or
// it is applied and still reported.
const std::vector<const char*> NodeKeys = {"name", "active", "tag", "layer", "transform", "components", "children"};
const std::vector<const char*> NestedKeys = {"template",  "name",       "active",   "tag",      "layer",
                                             "transform", "components", "children", "overrides"};
const std::vector<const char*> OverrideKeys = {"path", "name", "active", "tag", "layer", "transform", "components", "children"};

// Counts slashes: the root "Maki" has depth 0 and "Maki/Body/Mouth" has 2. A path with 64 slashes
// is still built, one with 65 is refused. A slash inside a name counts as well.
int Depth(const std::string& objectPath) { return static_cast<int>(std::count(objectPath.begin(), objectPath.end(), '/')); }

// Paths joined here begin with the root's own name and serve messages and the depth check.
// FindInTree takes paths that start below the root, so the two kinds cannot be swapped.
std::string JoinPath(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// The object of the tree at a "/"-path from `root` ("." or "" is the root itself).
GameObject* FindInTree(GameObject* root, const std::string& path) {
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

TemplateBuilder::TemplateBuilder(std::string resourcePath, std::string label)
    : _path(std::move(resourcePath)), _label(std::move(label)) {}

void TemplateBuilder::Error(const std::string& message) { Log::Error(_label + ": " + message); }

std::shared_ptr<Template> TemplateBuilder::Build(const std::string& text) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Error("templates need a running engine.");
        return nullptr;
    }
    try {
        // The parsed document is kept in a member because _pending stores pointers into it, which
        // ResolveRefs still reads after the walk.
        _doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's text starts with its own error id and position, ending in ": ". That part
        // is cut off, since JsonLineColumn gives the position from the byte offset.
        std::string what = e.what();
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        Error("malformed JSON at " + JsonLineColumn(text, e.byte) + ": " + what);
        return nullptr;
    } catch (const json::exception& e) {  // e.g. a number too large for a double
        Error(std::string("unreadable JSON: ") + e.what());
        return nullptr;
    }
    if (!_doc.is_object()) {
        Error("the file must hold one object (the template's root), found " + JsonKind(_doc) + ".");
        return nullptr;
    }
    // Stays on the stack until Build returns, so ResolveRefs also sees this template as being
    // built and refuses a {"template": ...} reference back to it.
    StackEntry entry(_path);
    // The root may itself be a changed copy of another template. _root is assigned only after the
    // whole walk, so nothing during the walk can look up a path from it.
    _root = _doc.contains("template") ? BuildNested(_doc, nullptr, "") : BuildNode(_doc, nullptr, "");
    if (!_root) return nullptr;
    ResolveRefs();
    return std::make_shared<Template>(_root, std::move(_dependencies));
}

GameObject* TemplateBuilder::BuildNode(const json& node, Transform* parent, const std::string& parentPath) {
    // A missing or non-string name does not stop the build: the object is called "GameObject". A
    // missing name is logged below, a wrong type by ApplyObject.
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
    std::string path = JoinPath(parentPath, name);
    if (Depth(path) > MaxDepth) {
        Error(Where(path) + ": the tree is deeper than " + std::to_string(MaxDepth) + " levels; left out.");
        return nullptr;
    }
    CheckKeys(node, NodeKeys, Where(path));
    if (!node.contains("name")) Error(Where(path) + ": \"name\" is missing.");
    GameObject* g = GameObject::Create(name, Runtime::Current()->Scenes().TemplateScene());
    if (parent) g->transform()->SetParent(parent, false);
    ApplyObject(node, g, Where(path));
    if (auto it = node.find("components"); it != node.end()) ApplyComponents(*it, g, path, false);
    if (auto it = node.find("children"); it != node.end()) ApplyChildren(*it, g, path);
    return g;
}

// Copies the template named by the node, then applies the node on top, so its keys win over the
// copied ones. If the template cannot be used, an empty object takes its place and the same steps
// run on it.
GameObject* TemplateBuilder::BuildNested(const json& node, Transform* parent, const std::string& parentPath) {
    const json& ref = node["template"];
    std::string nested = ref.is_string() ? ref.get<std::string>() : "";
    // "Items/Sushi/Maki" has its last slash at index 11, so the name is the text from 12, "Maki".
    // Without a slash, rfind gives npos, which wraps to 0 when 1 is added, and the whole string is
    // kept.
    std::string fallbackName = nested.empty() ? "GameObject" : nested.substr(nested.rfind('/') + 1);
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : fallbackName;
    std::string path = JoinPath(parentPath, name);
    if (Depth(path) > MaxDepth) {
        Error(Where(path) + ": the tree is deeper than " + std::to_string(MaxDepth) + " levels; left out.");
        return nullptr;
    }
    CheckKeys(node, NestedKeys, Where(path));
    std::shared_ptr<const Template> tpl;
    auto& stack = BuildStack();
    if (!ref.is_string()) {
        Error(Where(path) + ": \"template\" must be a resource path, found " + JsonKind(ref) + ".");
    } else if (std::find(stack.begin(), stack.end(), nested) != stack.end()) {
        Error(Where(path) + ": template \"" + nested + "\" includes itself; left empty.");
    } else if (!(tpl = Resources::Load<Template>(nested)) || !tpl->Root()) {
        Error(Where(path) + ": template \"" + nested + "\" not found; left empty.");
        tpl.reset();
    }
    GameObject* g = nullptr;
    if (tpl) {
        Scene* store = Runtime::Current()->Scenes().TemplateScene();
        // Only a file's root has no parent; its copy is put straight into the template scene.
        g = parent ? Instantiate(tpl->Root(), parent, false) : InstantiateInScene(tpl->Root(), store);
        g->SetName(tpl->Root()->Name());  // a copy is named "...(Clone)"; nested copies keep the name
    } else {
        g = GameObject::Create(name, Runtime::Current()->Scenes().TemplateScene());
        if (parent) g->transform()->SetParent(parent, false);
    }
    // The order matters: overrides run last, so their paths can also reach objects that "children"
    // has just added to the copy.
    ApplyObject(node, g, Where(path));
    if (auto it = node.find("components"); it != node.end()) ApplyComponents(*it, g, path, true);
    if (auto it = node.find("children"); it != node.end()) ApplyChildren(*it, g, path);
    if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(*it, g, path);
    return g;
}

// Only reports: an unknown key is otherwise ignored and the known ones still apply.
void TemplateBuilder::CheckKeys(const json& node, const std::vector<const char*>& allowed, const std::string& where) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) Error(where + ": unknown key \"" + it.key() + "\".");
    }
}

// Touches only what the node names, which lets nested nodes and overrides change one property and
// keep the rest. Each key is checked on its own, so a wrong type leaves that property as it was.
void TemplateBuilder::ApplyObject(const json& node, GameObject* g, const std::string& where) {
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) g->SetName(it->get<std::string>());
        else Error(where + ": \"name\" must be a string, found " + JsonKind(*it) + ".");
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) g->SetActive(it->get<bool>());
        else Error(where + ": \"active\" must be a boolean, found " + JsonKind(*it) + ".");
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string()) g->SetTag(it->get<std::string>());
        else Error(where + ": \"tag\" must be a string, found " + JsonKind(*it) + ".");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = -1;
        // The range is tested in 64 bits before narrowing to int: 4294967299 would otherwise
        // shrink to 3 and pass as a layer. A number written as 3.0 is not an integer and is
        // refused.
        if (it->is_number_integer()) layer = it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31 ? it->get<int>() : -1;
        else if (it->is_string()) layer = LayerMask::NameToLayer(it->get<std::string>());
        if (layer >= 0) g->SetLayer(layer);
        else Error(where + ": \"layer\" must be 0..31 or a layer name, found " + JsonShort(*it) + ".");
    }
    if (auto it = node.find("transform"); it != node.end()) ApplyTransform(*it, g->transform(), where);
}

namespace {
// Gives the transform keys the same VisitFields shape as a component, so JsonFieldReader can read
// them too.
struct TransformFields {
    Vector3 position{0};
    Vector3 rotation{0};
    Quaternion quaternion{1, 0, 0, 0};
    Vector3 scale{1};
    void VisitFields(FieldVisitor& v) {
        Field(v, "position", position);
        Field(v, "rotation", rotation);
        Field(v, "quaternion", quaternion);
        Field(v, "scale", scale);
    }
};
}  // namespace

void TemplateBuilder::ApplyTransform(const json& descJson, Transform* t, const std::string& where) {
    if (!descJson.is_object()) {
        Error(where + ": \"transform\" must be an object, found " + JsonKind(descJson) + ".");
        return;
    }
    // Works on a copy because a single number for "scale" is rewritten as three: 2 becomes [2, 2,
    // 2].
    json desc = descJson;
    if (auto it = desc.find("scale"); it != desc.end() && it->is_number()) *it = json::array({*it, *it, *it});
    if (desc.contains("rotation") && desc.contains("quaternion"))
        Error(where + ": transform: give \"rotation\" or \"quaternion\", not both; using \"quaternion\".");
    // Starts from the current local values, so a key left out keeps what the object or copy had.
    // The Euler rotation starts at zero and is used only when "rotation" is given.
    TransformFields s{t->LocalPosition(), Vector3(0), t->LocalRotation(), t->LocalScale()};
    JsonReadOptions opt;
    opt.error = [&](const std::string& m) { Error(where + ": transform: " + m + "."); };
    JsonFieldReader reader(desc, opt);
    s.VisitFields(reader);
    reader.Finish();
    t->SetLocalPosition(s.position);
    // With neither key the rotation is not touched, which keeps that of a copied object.
    if (desc.contains("quaternion")) t->SetLocalRotation(s.quaternion);
    else if (desc.contains("rotation")) t->SetLocalRotation(Quat::Euler(s.rotation));
    t->SetLocalScale(s.scale);
}

// With overrideExisting an entry changes the object's first component of that type and adds one
// only if there is none. Without it every entry adds a component, so two entries of one type give
// two components, except for Transform.
void TemplateBuilder::ApplyComponents(const json& list, GameObject* g, const std::string& path, bool overrideExisting) {
    if (!list.is_array()) {
        Error(Where(path) + ": \"components\" must be an array, found " + JsonKind(list) + ".");
        return;
    }
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(Where(path) + ": a component entry needs a \"type\" name, found " + JsonShort(entry) + ".");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        std::string where = Where(path) + ": component \"" + typeName + "\"";
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            Error(where + ": unknown component type.");
            continue;
        }
        Component* c = nullptr;
        // A Transform entry always edits the transform the object already has; a second one is not
        // added. The search below starts at index 1 for the same reason.
        if (type->cppType == &typeid(Transform)) c = g->transform();
        for (size_t i = 1; overrideExisting && !c && i < g->Components().size(); ++i)
            if (&g->Components()[i]->Type() == type) c = g->Components()[i].get();
        if (!c) c = g->AddComponent(*type);
        if (!c) {
            Error(where + ": cannot be created.");
            continue;
        }
        JsonReadOptions opt;
        opt.error = [&](const std::string& m) { Error(where + ": " + m + "."); };
        // Answers null for any reference in this pass, as the object meant may come later in the
        // file. ResolveRefs reads the same entry again with the real lookup.
        opt.resolveRef = [](const json&, const std::type_info&, bool (*)(Object*), std::string&) -> Object* { return nullptr; };
        JsonFieldReader reader(entry, opt);
        c->VisitFields(reader);
        reader.Finish({"type"});
        // Holds the address of the entry inside _doc, so _doc must not change until _pending is
        // cleared.
        _pending.push_back({Ref<Component>(c), &entry, where});
    }
}

// A child that is not an object is skipped, and one refused for its depth is simply absent; its
// siblings are still built.
void TemplateBuilder::ApplyChildren(const json& list, GameObject* g, const std::string& path) {
    if (!list.is_array()) {
        Error(Where(path) + ": \"children\" must be an array, found " + JsonKind(list) + ".");
        return;
    }
    for (const json& child : list) {
        if (!child.is_object()) {
            Error(Where(path) + ": a child must be an object, found " + JsonKind(child) + ".");
            continue;
        }
        if (child.contains("template")) BuildNested(child, g->transform(), path);
        else BuildNode(child, g->transform(), path);
    }
}

// Paths are relative to the nested copy. Entries run in file order and each path is looked up in
// its turn, so a later entry wins on the same object and sees names and children changed by
// earlier ones.
void TemplateBuilder::ApplyOverrides(const json& list, GameObject* nestedRoot, const std::string& path) {
    if (!list.is_array()) {
        Error(Where(path) + ": \"overrides\" must be an array, found " + JsonKind(list) + ".");
        return;
    }
    for (const json& o : list) {
        if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
            Error(Where(path) + ": an override needs a \"path\", found " + JsonShort(o) + ".");
            continue;
        }
        std::string sub = o["path"].get<std::string>();
        GameObject* target = FindInTree(nestedRoot, sub);
        // For messages and depth only: an override of "Body" in a copy at "Tray/Left" is reported
        // as "Tray/Left/Body".
        std::string targetPath = sub == "." || sub.empty() ? path : path + "/" + sub;
        if (!target) {
            Error(Where(path) + ": override: no child \"" + sub + "\".");
            continue;
        }
        CheckKeys(o, OverrideKeys, Where(targetPath));
        ApplyObject(o, target, Where(targetPath));
        if (auto it = o.find("components"); it != o.end()) ApplyComponents(*it, target, targetPath, true);
        if (auto it = o.find("children"); it != o.end()) ApplyChildren(*it, target, targetPath);
    }
}

// The second pass, run once the tree is complete. Entries are taken in the order they were queued,
// so a reference set by an override replaces the one set earlier on the same component.
void TemplateBuilder::ResolveRefs() {
    for (const PendingRefs& p : _pending) {
        Component* c = p.component.Get();
        if (!c) continue;
        JsonReadOptions opt;
        // Plain values were read in the first pass. Reading them again is switched off, and only
        // references are filled in.
        opt.readValues = false;
        opt.readRefs = true;
        opt.error = [&](const std::string& m) { Error(p.where + ": " + m + "."); };
        opt.resolveRef = [this](const json& desc, const std::type_info& target, bool (*accepts)(Object*), std::string& why) {
            return ResolveRef(desc, target, accepts, why);
        };
        JsonFieldReader reader(*p.fields, opt);
        c->VisitFields(reader);
    }
    _pending.clear();
}

// Finds the object meant, then the part of it that the field accepts. A plain string is short for
// {"path": ...}. Objects with any further key are refused, and `why` tells the caller the reason
// whenever null is returned.
Object* TemplateBuilder::ResolveRef(const json& desc, const std::type_info& target, bool (*accepts)(Object*), std::string& why) {
    GameObject* g = nullptr;
    std::string described;
    if (desc.is_string() || (desc.is_object() && desc.size() == 1 && desc.contains("path") && desc["path"].is_string())) {
        std::string p = desc.is_string() ? desc.get<std::string>() : desc["path"].get<std::string>();
        described = "child \"" + p + "\"";
        // Starts at this file's root even for a component inside a nested copy. To reach Body in
        // the copy "Left", the path is "Left/Body", not "Body".
        g = FindInTree(_root, p);
        if (!g) {
            why = "no " + described;
            return nullptr;
        }
    } else if (desc.is_object() && desc.size() == 1 && desc.contains("template") && desc["template"].is_string()) {
        std::string t = desc["template"].get<std::string>();
        described = "template \"" + t + "\"";
        auto& stack = BuildStack();
        // The stack includes the template being built, so a reference to its own root has to be
        // written as the path ".".
        if (std::find(stack.begin(), stack.end(), t) != stack.end()) {
            why = described + " refers back to a template being built";
            return nullptr;
        }
        auto tpl = Resources::Load<Template>(t);
        if (!tpl || !tpl->Root()) {
            why = described + " not found";
            return nullptr;
        }
        // The reference points into the other template's tree, which is destroyed with that
        // template. Holding it here keeps the target alive as long as the new one.
        _dependencies.push_back(tpl);
        g = tpl->Root();
    } else {
        why = "expected {\"path\": ...} or {\"template\": ...}, found " + JsonShort(desc);
        return nullptr;
    }
    // The object itself is tried first, then its components in order, so a field of a component
    // type gets the first one that fits.
    if (accepts(g)) return g;
    for (auto& c : g->Components())
        if (accepts(c.get())) return c.get();
    why = described + " has no " + TypeDisplayName(target);
    return nullptr;
}

}  // namespace Engine
