#pragma once
// PNG files to and from Textures (stb_image / stb_image_write).
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

class PngFile {
public:
    static constexpr int MaxSide = 8192;  // pixels: larger images are refused

    // Decodes a PNG (or any image stb reads) into RGBA8. Null with an error naming the file
    // when it is missing or not an image.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Decodes from memory; `label` names the source in error messages.
    static std::shared_ptr<Texture> Decode(const unsigned char* bytes, size_t size, const std::string& label);
    // Writes RGBA8, top row first, replacing an existing file. False with an error naming the file.
    static bool Save(const Texture& texture, const std::string& path);
};

// Shorthand for PngFile::Load.
inline std::shared_ptr<Texture> LoadPng(const std::string& path) { return PngFile::Load(path); }

}  // namespace Engine
