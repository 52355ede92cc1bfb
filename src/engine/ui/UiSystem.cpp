#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Strings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

static bool PagesNeedPixels() {
    const Runtime* rt = Runtime::Current();
    return !rt || rt->Settings().uiPagePixels;
}

UiSystem::UiSystem() : _atlas(std::make_unique<UiAtlas>(PagesNeedPixels())) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::OnRender() {
    BuildDrawList();
    // The list is built even without a render system, which keeps _entries fresh for the raycasts.
    if (auto* renderer = Runtime::Current()->FindSystem<RenderSystem>()) renderer->SubmitUi(_list);
}

uint64_t UiSystem::AddCanvas(Canvas* c) {
    // Removing first keeps a canvas from being listed twice when it is added again.
    RemoveCanvas(c);
    _canvases.emplace_back(c);
    return _nextSerial++;
}

void UiSystem::RemoveCanvas(Canvas* c) {
    std::erase_if(_canvases, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

std::shared_ptr<Font> UiSystem::GetFont(const std::string& path) {
    auto it = _fonts.find(path);
    if (it == _fonts.end()) it = _fonts.emplace(path, Font::Load(path)).first;  // null is cached: one error
    // Comparing the path ends the recursion: a default font that failed to load gives null instead
    // of asking for itself again.
    if (it->second || path == Label::DefaultFont) return it->second;
    return GetFont(Label::DefaultFont);
}

Font* UiSystem::GetFallbackFont(const std::string& path) {
    auto it = _fonts.find(path);
    if (it == _fonts.end()) it = _fonts.emplace(path, Font::Load(path)).first;
    return it->second.get();
}

// A change of language or text size re-lays every label, inactive ones too (they would
// otherwise show the old text for a frame when they open).
void UiSystem::FollowLanguageAndTextSize() {
    const uint32_t strings = Strings::Generation(), textScale = Label::TextScaleGeneration();
    if (strings == _stringsGeneration && textScale == _textScaleGeneration) return;
    const bool languageChanged = strings != _stringsGeneration && _stringsGeneration != 0;
    const bool sizeChanged = textScale != _textScaleGeneration && _textScaleGeneration != 0;
    _stringsGeneration = strings;
    _textScaleGeneration = textScale;
    if (!languageChanged && !sizeChanged) return;
    for (Label* l : FindObjectsOfType<Label>(true)) l->Relocalize();
}

void UiSystem::UpdateCanvases() {
    FollowLanguageAndTextSize();
    _entries.clear();
    std::erase_if(_canvases, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> roots;
    for (auto& c : _canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c.Get());
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->EnableSerial() < b->EnableSerial();
    });
    for (Canvas* c : roots) {
        c->FitToScreen();
        Walk(RequireRect(*c), 1.0f, false, {}, true);
    }
}

void UiSystem::Walk(RectTransform* node, float alpha, bool clipped, UiRect clip, bool blocks, bool parentLaidOut) {
    // From the root down: a node's parent was laid out just before its children were visited.
    if (parentLaidOut) node->EnsureLayoutUnderCurrentParent();
    else node->EnsureLayout();
    if (CanvasGroup* g = node->AttachedGroup(); g && g->enabled()) {
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    if (Graphic* gr = node->AttachedGraphic(); gr && gr->enabled()) _entries.push_back({gr, alpha, clip, clipped, blocks});
    if (Mask* m = node->AttachedMask(); m && m->enabled()) {
        UiRect r = node->WorldRect();
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    }
    const auto& children = node->transform()->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i]->gameObject();
        if (!child->activeInHierarchy() || child->IsDestroyRequested()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) rt = child->AddComponent<RectTransform>();
        Walk(rt, alpha, clipped, clip, blocks, true);
    }
}

void UiSystem::BuildDrawList() {
    UpdateCanvases();
    // A picture copied in may grow the pictures page, which moves the texture coordinates of
    // the pictures listed before it: the list is then built once more.
    auto pageHeight = [this] { return _atlas->PicturesTexture() ? _atlas->PicturesTexture()->Height() : 0; };
    // A picture at row 256 of a 512-row page has v = 0.5, but 0.25 once the page doubles. The
    // second pass finds the first pass's pictures already recorded, so two are enough. The height
    // is 0 until the page exists, so creating it also causes a second pass.
    for (int pass = 0; pass < 2; ++pass) {
        const int height = pageHeight();
        _list.Clear();
        _list.screenWidth = Screen::Width();
        _list.screenHeight = Screen::Height();
        for (const Entry& e : _entries) AppendGraphic(e);
        if (pageHeight() == height) break;
    }
}

namespace {

// FNV-1a over words of what one graphic added to the list.
uint64_t Digest(const UiDrawList& list, uint32_t firstVertex, size_t firstIndex, const Texture* tex, const Vector4& clip,
                bool alphaOnly) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 4; n -= 4, p += 4) {
            uint32_t w;
            std::memcpy(&w, p, 4);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; n > 0; --n, ++p) h = (h ^ *p) * 1099511628211ull;
    };
    mix(list.vertices.data() + firstVertex, (list.vertices.size() - firstVertex) * sizeof(UiVertex));
    // Indices relative to the graphic's first vertex, so a graphic moved along the list by one
    // before it keeps its digest.
    for (size_t i = firstIndex; i < list.indices.size(); ++i) {
        uint32_t v = list.indices[i] - firstVertex;
        mix(&v, 4);
    }
    mix(&tex, sizeof tex);
    mix(&clip, sizeof clip);
    mix(&alphaOnly, 1);
    return h;
}

}  // namespace

void UiSystem::AppendGraphic(const Entry& e) {
    if (e.alpha <= 0.0f) return;
    const UiMesh& mesh = e.graphic->WorldMesh();
    if (mesh.indices.empty()) return;
    if (e.clipped && !e.clip.Overlaps(e.graphic->WorldBounds())) return;  // scrolled out of view
    const Texture* tex = e.graphic->MainTexture();
    bool alphaOnly = e.graphic->AlphaOnlyTexture();
    // Small pictures draw from their copy in the atlas's pictures page, in the same draw as the
    // atlas's text and shapes (their u is shifted by 2: see UiDrawList::pictures).
    Vector4 packedUv(0.0f);
    const Texture* page = tex && tex != _atlas->GetTexture() && !alphaOnly ? _atlas->Packed(*tex, packedUv) : nullptr;
    const bool packed = page != nullptr;
    if (packed) {
        tex = _atlas->GetTexture();
        _list.pictures = page;
    }
    Vector4 clipV = e.clipped ? Vector4(e.clip.x, e.clip.y, e.clip.width, e.clip.height) : Vector4(0, 0, -1, -1);
    if (_list.commands.empty() || _list.commands.back().texture != tex || _list.commands.back().clip != clipV ||
        _list.commands.back().alphaOnlyTexture != alphaOnly) {
        UiDrawCommand cmd;
        cmd.texture = tex;
        cmd.firstIndex = static_cast<uint32_t>(_list.indices.size());
        cmd.clip = clipV;
        cmd.alphaOnlyTexture = alphaOnly;
        _list.commands.push_back(cmd);
    }
    uint32_t base = static_cast<uint32_t>(_list.vertices.size());
    Color tint = e.graphic->Tint();
    tint.a *= e.alpha;
    if (packed) {
        // (u0, v1) is the block's top-left corner; uv stay inside the picture as clamping kept them.
        const Vector2 origin(packedUv.x + 2.0f, packedUv.w), extent(packedUv.z - packedUv.x, packedUv.y - packedUv.w);
        const bool tinted = tint != Color::White();
        for (const UiVertex& v : mesh.vertices) {
            Vector2 uv = origin + glm::clamp(v.uv, Vector2(0.0f), Vector2(1.0f)) * extent;
            _list.vertices.push_back({v.position, uv, tinted ? TintPacked(v.color, tint) : v.color});
        }
    } else if (tint == Color::White()) {
        _list.vertices.insert(_list.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    } else {
        for (const UiVertex& v : mesh.vertices) _list.vertices.push_back({v.position, v.uv, TintPacked(v.color, tint)});
    }
    size_t first = _list.indices.size();
    _list.indices.resize(first + mesh.indices.size());
    for (size_t i = 0; i < mesh.indices.size(); ++i) _list.indices[first + i] = mesh.indices[i] + base;
    _list.commands.back().indexCount += static_cast<uint32_t>(mesh.indices.size());
    const UiRect& b = e.graphic->WorldBounds();
    // The digest covers the vertices as appended (tint, packed uv) and the draw state: the
    // same inputs as last time give the same bytes, so the last digest stands.
    Graphic::DrawnWith& last = e.graphic->LastDrawn();
    if (last.worldBuilds != e.graphic->WorldBuilds() || last.tint != tint || last.packed != packed ||
        (packed && last.uv != packedUv) || last.clip != clipV || last.texture != tex || last.alphaOnly != alphaOnly) {
        last.worldBuilds = e.graphic->WorldBuilds();
        last.tint = tint;
        last.packed = packed;
        last.uv = packedUv;
        last.clip = clipV;
        last.texture = tex;
        last.alphaOnly = alphaOnly;
        last.digest = Digest(_list, base, first, tex, clipV, alphaOnly);
    }
    _list.items.push_back({e.graphic, last.digest, Vector4(b.x, b.y, b.width, b.height)});
}

// Goes from the last drawn to the first, so the topmost hit wins. A point outside an entry's clip
// passes through to what lies beneath.
Graphic* UiSystem::Raycast(const Vector2& p) const {
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Raycast(p)) return it->graphic;
    }
    return nullptr;
}

// Applies the same filters in the same order as Raycast, so the first element is the graphic
// Raycast would return; empty when nothing is hit.
std::vector<Graphic*> UiSystem::RaycastAll(const Vector2& p) const {
    std::vector<Graphic*> out;
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Raycast(p)) out.push_back(it->graphic);
    }
    return out;
}

}  // namespace Engine
