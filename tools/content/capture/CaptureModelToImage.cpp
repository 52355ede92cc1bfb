/*
 * Turns the edible objects below this component into picture files, one after another, from a
 * coroutine begun at startup. Start gathers the objects and CaptureImages hides them all, then
 * shows one at a time, optionally aims the camera at it, waits for the frame to be drawn, reads
 * the pixels back, shrinks and outlines them, and saves. A failed read or save ends the run early,
 * and the finished and failed flags are then set together, so code polling for the end also sees
 * the failure.
 */
#include "CaptureModelToImage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "IconImage.h"
#include "SafeFileName.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "gameplay/edibles/Edible.h"

namespace Tools {

// The edibles list is left out because Start clears and refills it from the children.
void CaptureModelToImage::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "renderCamera", renderCamera);
    Engine::Field(v, "renderTexture", renderTexture);
    Engine::Field(v, "outputFolder", outputFolder);
    Engine::Field(v, "filePrefix", filePrefix);
    Engine::Field(v, "frameEach", frameEach);
    Engine::Field(v, "viewAngles", viewAngles);
    Engine::Field(v, "framePadding", framePadding);
    Engine::Field(v, "supersample", supersample);
    Engine::Field(v, "outlineWidth", outlineWidth);
    Engine::Field(v, "outlineColor", outlineColor);
}

std::string CaptureModelToImage::OutputFolder() const {
    return outputFolder.empty() ? std::string(Engine::Application::PersistentDataPath()) : outputFolder;
}

void CaptureModelToImage::Start() {
    if (renderCamera) renderCamera->clearFlags = Engine::CameraClearFlags::SolidColor;
    edibles.clear();
    // An edible on this component's own object is skipped: CaptureImages deactivates every listed
    // object, which would switch off the one running the coroutine.
    for (Gameplay::Edible* e : GetComponentsInChildren<Gameplay::Edible>(true))
        if (e->gameObject() != gameObject()) edibles.emplace_back(e);
    StartCoroutine(CaptureImages());
}

void CaptureModelToImage::ClearRenderTexture(Engine::RenderTexture& rt) { rt.Clear(Engine::Color(1, 1, 1, 0), true); }

Engine::Routine CaptureModelToImage::CaptureImages() {
    if (!renderCamera || !renderTexture) {
        Engine::Log::Error("CaptureModelToImage: no render camera or render texture; nothing is captured.");
        _finished = true;
        co_return;
    }
    // Each object alone in its picture: whatever the scene left active goes dark first.
    for (auto& e : edibles)
        if (e) e->gameObject()->SetActive(false);
    WarnSharedFiles();
    for (size_t i = 0; i < edibles.size(); ++i) {
        Gameplay::Edible* edible = edibles[i].Get();
        if (!edible) continue;
        edible->gameObject()->SetActive(true);
        renderCamera->targetTexture = renderTexture;  // first: framing reads the target's aspect
        if (frameEach) Frame(*edible);
        // The pixels can be read only after the camera has drawn the newly shown object, so
        // activation, target and framing all come before this wait.
        co_await Engine::WaitForEndOfFrame();
        Engine::Texture picture;
        if (!renderTexture->ReadPixels(picture)) {
            _failed = _finished = true;
            co_return;
        }
        Finish(picture);
        std::string path = OutputPathFor(OutputFolder(), filePrefix, edible->gameObject()->Name(), ".png");
        if (!Write(picture, path)) co_return;
        if (edibles[i]) edible->gameObject()->SetActive(false);
        ClearRenderTexture(*renderTexture);
    }
    _finished = true;
}

// Saves the raw picture, with no shrinking or outline. A missing texture or failed read ends it
// quietly with the flags unchanged, while a failed save sets both through Write.
Engine::Routine CaptureModelToImage::CaptureImage() {
    co_await Engine::WaitForEndOfFrame();
    if (!renderTexture) co_return;
    Engine::Texture picture;
    if (!renderTexture->ReadPixels(picture)) co_return;
    Write(picture, OutputFolder() + "/RenderOutput.png");
}

// Two names that map to one file (equal names, or names that differ only in what SafeFileName
// replaces): the later picture replaces the earlier one, which is worth a line.
void CaptureModelToImage::WarnSharedFiles() const {
    std::map<std::string, std::string> firstName;
    for (const auto& e : edibles) {
        if (!e) continue;
        const std::string& name = e->gameObject()->Name();
        std::string path = OutputPathFor(OutputFolder(), filePrefix, name, ".png");
        // emplace keeps the first name stored for a path, so with three clashing objects both
        // warnings name the first one.
        auto [it, added] = firstName.emplace(path, name);
        if (!added)
            Engine::Log::Warning("CaptureModelToImage: \"" + it->second + "\" and \"" + name + "\" both write \"" + path +
                                 "\"; the later picture replaces the earlier.");
    }
}

bool CaptureModelToImage::Write(Engine::Texture& picture, const std::string& path) {
    if (!Engine::PngFile::Save(picture, path)) {  // the writer logs the error naming the file
        _failed = _finished = true;
        return false;
    }
    _written.push_back(path);
    Engine::Log::Info("Saved Image to " + path);
    return true;
}

void CaptureModelToImage::Finish(Engine::Texture& picture) const {
    // Shrinking comes first because outlineWidth counts pixels of the final picture. A factor
    // below 1 is treated as 1.
    DownsampleImage(picture, std::max(1, supersample));
    OutlineImage(picture, outlineWidth, outlineColor);
}

// Turns the camera by viewAngles and fits its orthographic view to the object's render bounds,
// measured in the camera's own axes so that the picture is filled along its longer side.
void CaptureModelToImage::Frame(Gameplay::Edible& edible) {
    std::vector<Engine::Renderer*> renderers = edible.GetComponentsInChildren<Engine::Renderer>(false);
    if (renderers.empty()) return;
    // The bounds start inside out, so if no renderer is enabled lo.x stays above hi.x and the
    // camera is left as it was.
    Engine::Vector3 lo(1e30f), hi(-1e30f);
    for (Engine::Renderer* r : renderers) {
        if (!r->enabled()) continue;
        Engine::Bounds b = r->Bounds();
        lo = glm::min(lo, b.Min());
        hi = glm::max(hi, b.Max());
    }
    if (lo.x > hi.x) return;
    Engine::Transform* cam = renderCamera->transform();
    Engine::Quaternion turn = Engine::Quat::Euler(viewAngles);
    Engine::Vector3 right = turn * Engine::Vec3::Right, up = turn * Engine::Vec3::Up, forward = turn * Engine::Vec3::Forward;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, minZ = 1e30f;
    for (int k = 0; k < 8; ++k) {
        // The bits of k pick the corner: k = 5 gives hi.x, lo.y, hi.z. All eight are needed since
        // any of them may be outermost along the turned axes.
        Engine::Vector3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        float x = glm::dot(corner, right), y = glm::dot(corner, up), z = glm::dot(corner, forward);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        minZ = std::min(minZ, z);
    }
    float aspect = std::max(0.01f, renderCamera->Aspect());
    // Width is divided by the aspect to compare it with height: 4 wide by 2 tall needs a half
    // height of 2 at aspect 1, but 1 at aspect 2.
    float halfHeight = std::max((maxY - minY) * 0.5f, (maxX - minX) * 0.5f / aspect);
    float depth = glm::length(hi - lo) + 1.0f;
    renderCamera->orthographic = true;
    // Padding of 0.06 on both sides leaves 0.88 of the view, so a half height of 2 becomes about
    // 2.27. The 0.1 floor keeps the divisor positive for large paddings.
    renderCamera->orthographicSize = halfHeight / std::max(0.1f, 1.0f - 2.0f * framePadding);
    renderCamera->nearClipPlane = 0.05f;
    renderCamera->farClipPlane = depth * 3.0f;
    // The camera sits depth units before the nearest corner. With a diagonal of 5, depth is 6, so
    // the box lies between 6 and at most 11 units ahead, inside the far plane at 18.
    Engine::Vector3 centre = right * ((minX + maxX) * 0.5f) + up * ((minY + maxY) * 0.5f) + forward * (minZ - depth);
    cam->SetPositionAndRotation(centre, turn);
}

}  // namespace Tools

SLURP_COMPONENT(Tools::CaptureModelToImage, "CaptureModelToImage");
