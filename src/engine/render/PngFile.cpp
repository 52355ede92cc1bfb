/*
 * Reads image files into four-channel textures through stb_image and writes textures out as PNG.
 * Loading pulls the whole file into memory and hands it to the in-memory decoder, so both routes
 * share one size limit and one set of error messages. Failures are logged and come back as null or
 * false.
 */
#include "engine/render/PngFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<Texture> PngFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Image \"" + path + "\" cannot be read: " + std::strerror(errno));
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = Decode(bytes.data(), bytes.size(), path);
    if (tex) tex->SetPath(path);
    return tex;
}

std::shared_ptr<Texture> PngFile::Decode(const unsigned char* bytes, size_t size, const std::string& label) {
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, so a longer buffer is treated as empty and ends in the error
    // below.
    if (size > static_cast<size_t>(INT32_MAX)) size = 0;
    // The header's size is checked before decoding: a few bytes claiming a huge image must not
    // take the game's memory.
    if (size && stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) && (w > MaxSide || h > MaxSide)) {
        Log::Error("Image \"" + label + "\" is too large (" + std::to_string(w) + "x" + std::to_string(h) + " pixels, at most " +
                   std::to_string(MaxSide) + " on a side)");
        return nullptr;
    }
    // The last argument makes stb deliver four channels whatever the file holds; the copy of w * h
    // * 4 bytes below relies on it.
    unsigned char* data = size ? stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4) : nullptr;
    if (!data) {
        Log::Error("Image \"" + label +
                   "\" is not a readable image: " + (stbi_failure_reason() ? stbi_failure_reason() : "empty"));
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h);
    std::memcpy(tex->EditPixels().data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return tex;
}

bool PngFile::Save(const Texture& texture, const std::string& path) {
    const size_t count = static_cast<size_t>(std::max(texture.Width(), 0)) * static_cast<size_t>(std::max(texture.Height(), 0));
    const int bpp = texture.BytesPerPixel();
    // Negative sizes were clamped to zero above and so fail here, as does a pixel buffer too short
    // for the stated size, which the writer would read past.
    if (count == 0 || texture.Pixels().size() < count * static_cast<size_t>(bpp)) {
        Log::Error("Image \"" + path + "\" not written: the texture is empty");
        return false;
    }
    // A coverage page is written as white with that alpha, as it draws.
    std::vector<uint8_t> greyAlpha;
    if (texture.Format() == TextureFormat::Alpha8) {
        greyAlpha.resize(count * 2);
        // A coverage of 128 becomes the pair 255, 128.
        for (size_t i = 0; i < count; ++i) greyAlpha[i * 2] = 255, greyAlpha[i * 2 + 1] = texture.Pixels()[i];
    }
    const int comp = greyAlpha.empty() ? 4 : 2;
    const uint8_t* data = greyAlpha.empty() ? texture.Pixels().data() : greyAlpha.data();
    // Rows are packed, so the stride is width times channels: 100 pixels take 400 bytes, or 200 as
    // grey and alpha.
    if (!stbi_write_png(path.c_str(), texture.Width(), texture.Height(), comp, data, texture.Width() * comp)) {
        Log::Error("Image \"" + path + "\" cannot be written: " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Engine
