#pragma once
// Authoring tool: photographs each edible object among its children into one PNG file. Every
// object is shown alone for one frame; the camera draws it into `renderTexture`, whose picture is
// read back at the end of that frame and written to
//     outputFolder + "/" + filePrefix + <object name, made safe> + ".png"
// (outputFolder empty: the application's data path; filePrefix defaults to "RenderOutput_").
// The object name is authored text, so it passes through SafeFileName: no object name can
// write outside the output folder.
//
// Beyond the plain capture, the tool can frame each object (an orthographic camera turned by
// `viewAngles`, fitted to the object's render bounds with `framePadding` left around), draw at
// `supersample` times the icon size and shrink with a box filter, and outline the silhouette.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Engine {
class Camera;
class RenderTexture;
class Texture;
}  // namespace Engine
namespace Gameplay {
class Edible;
}

namespace Tools {

class CaptureModelToImage : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Camera> renderCamera;
    std::shared_ptr<Engine::RenderTexture> renderTexture;  // its size / supersample = picture size
    std::vector<Engine::Ref<Gameplay::Edible>> edibles;    // filled before the first frame
    std::string outputFolder;                              // empty: Application::PersistentDataPath()
    std::string filePrefix = "RenderOutput_";
    bool frameEach = false;
    Engine::Vector3 viewAngles{28.0f, 215.0f, 0.0f};  // camera turn when framing, degrees
    float framePadding = 0.06f;                       // share of the picture left on each side
    int supersample = 1;                              // render texture pixels per picture pixel
    float outlineWidth = 0.0f;                        // picture pixels; 0: no outline
    Engine::Color outlineColor{1, 1, 1, 1};

    CaptureModelToImage() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;

    // One file per edible, one frame each; started by Start.
    Engine::Routine CaptureImages();
    // The render texture's current picture to outputFolder + "/RenderOutput.png".
    Engine::Routine CaptureImage();
    // Transparent white, depth too.
    static void ClearRenderTexture(Engine::RenderTexture& rt);

    // True once CaptureImages ran to its end or stopped on a write error.
    bool Finished() const { return _finished; }
    bool Failed() const { return _failed; }
    const std::vector<std::string>& WrittenFiles() const { return _written; }
    std::string OutputFolder() const;

private:
    void Frame(Gameplay::Edible& edible);
    void WarnSharedFiles() const;
    void Finish(Engine::Texture& picture) const;
    bool Write(Engine::Texture& picture, const std::string& path);

    bool _finished = false;
    bool _failed = false;
    std::vector<std::string> _written;
};

}  // namespace Tools
