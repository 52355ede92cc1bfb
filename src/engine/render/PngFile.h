#pragma once
// PNG files to and from Textures (libpng reads, stb_image_write writes).
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

class PngFile {
public:
    static constexpr int MaxSide = 8192;  // pixels: larger images are refused

    // Decodes a PNG into RGBA8, top row first. Anything else (another image format under a .png
    // name, a cut or corrupt file, a side of 0 or over MaxSide) is null with one error naming
    // the file.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Decodes from memory; `label` names the source in error messages.
    static std::shared_ptr<Texture> Decode(const unsigned char* bytes, size_t size, const std::string& label);
    // Writes RGBA8, top row first, replacing an existing file. False with an error naming the file.
    static bool Save(const Texture& texture, const std::string& path);
};

// Shorthand for PngFile::Load.
inline std::shared_ptr<Texture> LoadPng(const std::string& path) { return PngFile::Load(path); }

}  // namespace Engine
