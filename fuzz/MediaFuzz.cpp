// Feeds arbitrary bytes to the game's media readers: fonts (FreeType, rasterised plain and
// outlined into the UI atlas), WAV, Ogg Vorbis and PNG. The first byte picks the reader, the
// rest is the file. Every reader must refuse what it cannot use with an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Font.h"
#include "engine/ui/internal/UiAtlas.h"

namespace {

void FuzzFont(std::vector<uint8_t> bytes) {
    static Engine::UiAtlas atlas;  // made once: a fresh 4 MB atlas per input would slow the run down
    auto font = Engine::Font::FromBytes(std::move(bytes), "fuzz");
    if (!font) return;
    for (uint32_t cp : {0x41u, 0x67u, 0x30u, 0x20u, 0x3Fu, 0xE9u, 0x2605u}) {
        font->Advance(cp, 37.0f);
        font->Kerning('A', cp, 37.0f);
        font->GetGlyph(cp, 37.0f, 0.0f, atlas);
        font->GetGlyph(cp, 37.0f, 3.0f, atlas);
    }
    font->GetGlyph('W', 300.0f, 20.0f, atlas);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> file(data + 1, data + size);
    switch (data[0] % 4) {
        case 0: FuzzFont(std::move(file)); break;
        case 1: {
            Engine::WavData wav;
            std::string why;
            Engine::WavFile::Read(file, wav, why);
            break;
        }
        case 2: Engine::AudioClip::Decode(file, "fuzz.ogg"); break;
        case 3: Engine::PngFile::Decode(file.data(), file.size(), "fuzz.png"); break;
    }
    return 0;
}
