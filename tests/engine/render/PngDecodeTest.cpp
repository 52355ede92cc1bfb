// The PNG reader decodes PNGs only: other image formats under a .png name (one of them, a
// 17-byte 16-bit PNM, crashed a general-purpose decoder), cut files and impossible sizes are
// refused with one line naming the file, and what the writer wrote reads back exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

using namespace Engine;

namespace {

using PngDecodeTest = Slurp::Test::EngineTest;

using namespace std::string_literals;
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// CRC-32 of PNG chunks (type and data).
uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG with the given pixels, written by the game's own writer.
std::vector<uint8_t> PngOf(const Texture& t) {
    const std::string path = ::testing::TempDir() + "/png-decode-" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(PngFile::Save(t, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> out;
    for (int c; f && (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<uint8_t>(c));
    if (f) std::fclose(f);
    std::remove(path.c_str());
    return out;
}

// `png` with its header's width and height replaced (and the header's CRC made right).
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    const uint32_t crc = Crc(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST_F(PngDecodeTest, WhatTheWriterWroteReadsBackPixelForPixel) {
    Texture t(3, 2);
    for (size_t i = 0; i < t.EditPixels().size(); ++i) t.EditPixels()[i] = static_cast<uint8_t>(i * 11 + 3);
    std::vector<uint8_t> png = PngOf(t);
    auto back = PngFile::Decode(png.data(), png.size(), "round.png");
    ASSERT_TRUE(back) << log.Dump();
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_EQ(back->Pixels(), t.Pixels()) << "top row first, alpha kept as it is";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PngDecodeTest, AnythingButAWholePngIsRefusedWithOneLine) {
    Texture t(4, 4);
    std::vector<uint8_t> png = PngOf(t);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"pnm16.png", Bytes("P66111 8111 84590"), "not a PNG file (no PNG signature)"},
        {"bitmap.png", Bytes("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s), "no PNG signature"},
        {"anim.png", Bytes("GIF89a\x01\0\x01\0\0\0\0;"s), "no PNG signature"},
        {"hdr.png", Bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n"), "no PNG signature"},
        {"empty.png", {}, "it is empty"},
        {"signature.png", {png.begin(), png.begin() + 8}, "not a readable PNG"},
        {"cut.png", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, "not a readable PNG"},
        {"huge.png", WithSize(png, 100000, 1), "unusable size (100000x1 pixels"},
        {"tall.png", WithSize(png, 1, 9000), "unusable size (1x9000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(PngFile::Decode(c.bytes.data(), c.bytes.size(), c.name));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + c.name + "\"")) << log.Dump();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << log.Dump();
    }
}

}  // namespace
