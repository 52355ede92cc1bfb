/*
 * Turns PNG data into RGBA8 textures and textures back into PNG files. Load() reads the whole file
 * into memory and hands it to Decode(), which checks signature, header and size, in that order,
 * before it allocates pixels. Failures are logged here with the path or label, and the caller gets
 * null or false. Save() is separate and expands single-channel textures before writing.
 */
#include "engine/render/PngFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <png.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<Texture> PngFile::Load(const std::string& path) {
    std::error_code ec;
    // A directory may open as a stream on some platforms, so it is refused here. A missing path
    // passes this test and is reported by the failed open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Image \"" + path + "\" is not a file");
        return nullptr;
    }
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
    // Only a PNG is decoded, whatever the file is called: the signature is checked before any
    // decoder sees a byte.
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        Log::Error("Image \"" + label + "\" is not a PNG file (" + (size == 0 ? std::string("it is empty") : "no PNG signature") +
                   ")");
        return nullptr;
    }
    png_image image{};
    // libpng's simplified API needs a zeroed struct with its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        Log::Error("Image \"" + label + "\" is not a readable PNG: " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    // The header's size is checked before decoding: a few bytes claiming a huge image must not
    // take the game's memory.
    const png_uint_32 w = image.width, h = image.height;
    // Both sides at the limit still need 8192 * 8192 * 4 bytes, or 256 MiB. The bound also keeps
    // the casts to int below in range.
    if (w == 0 || h == 0 || w > MaxSide || h > MaxSide) {
        Log::Error("Image \"" + label + "\" has an unusable size (" + std::to_string(w) + "x" + std::to_string(h) +
                   " pixels, at most " + std::to_string(MaxSide) + " on a side)");
        png_image_free(&image);
        return nullptr;
    }
    // Set between the two read calls: it makes libpng convert palette, grey and 16-bit images to
    // four 8-bit channels, matching the buffer it fills.
    image.format = PNG_FORMAT_RGBA;
    auto tex = std::make_shared<Texture>(static_cast<int>(w), static_cast<int>(h));
    // A row stride of 0 means tightly packed rows, top first. On success libpng releases its own
    // state, so only the failure path frees the image.
    if (!png_image_finish_read(&image, nullptr, tex->EditPixels().data(), 0, nullptr)) {
        Log::Error("Image \"" + label + "\" is not a readable PNG: " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    return tex;
}

bool PngFile::Save(const Texture& texture, const std::string& path) {
    // Negative sides count as 0, as casting them to size_t would give a huge count.
    const size_t count = static_cast<size_t>(std::max(texture.Width(), 0)) * static_cast<size_t>(std::max(texture.Height(), 0));
    const int bpp = texture.BytesPerPixel();
    if (count == 0 || texture.Pixels().size() < count * static_cast<size_t>(bpp)) {
        Log::Error("Image \"" + path + "\" not written: the texture is empty");
        return false;
    }
    // A coverage page is written as white with that alpha, as it draws.
    std::vector<uint8_t> greyAlpha;
    // Each coverage byte becomes a grey and alpha pair: 128 is stored as 255, 128.
    if (texture.Format() == TextureFormat::Alpha8) {
        greyAlpha.resize(count * 2);
        for (size_t i = 0; i < count; ++i) greyAlpha[i * 2] = 255, greyAlpha[i * 2 + 1] = texture.Pixels()[i];
    }
    // An empty greyAlpha can stand for "not Alpha8" because a count of 0 has already returned
    // above.
    const int comp = greyAlpha.empty() ? 4 : 2;
    const uint8_t* data = greyAlpha.empty() ? texture.Pixels().data() : greyAlpha.data();
    if (!stbi_write_png(path.c_str(), texture.Width(), texture.Height(), comp, data, texture.Width() * comp)) {
        Log::Error("Image \"" + path + "\" cannot be written: " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Engine
