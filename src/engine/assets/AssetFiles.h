#pragma once
// Reads files from the assets folder as they are (the UI's fonts, clips, sprites and animator
// controllers, the string tables), for readers that parse them themselves.
// Paths are relative to assets/ ("Fonts/Quicksand-Bold.ttf"); absolute paths and paths that
// leave the folder are refused with an error naming them.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class AssetFiles {
public:
    // The assets folder of the live runtime (RuntimeSettings::assetsPath, else $SLURP_ASSETS,
    // else "assets").
    static std::string Root();
    // Full path, or "" with an error logged for a refused path. Does not check existence.
    static std::string Resolve(const std::string& assetPath);
    // False (with an error naming the file) when the file cannot be read.
    static bool ReadFile(const std::string& assetPath, std::vector<uint8_t>& out);
    static bool ReadText(const std::string& assetPath, std::string& out);
    // True when a file exists under assets/ (no log).
    static bool Exists(const std::string& assetPath);
};

}  // namespace Engine
