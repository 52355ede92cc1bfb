#pragma once
// The preference store: the player's small settings (volumes, switches, the quality test),
// typed by key in "prefs.json" in the data folder. Reads and sets work on memory; Save()
// writes the file atomically (Prefs calls it after every set); the engine also saves at
// shutdown. A corrupt or foreign file is moved aside with a warning, as for the save store.
// A get of a key stored with another type gives the default, with one warning, and the file is
// copied aside first (Refuse). Main thread only.
#include <string>

namespace Engine {

class PreferenceStore {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // A stored value the game cannot use (another type, out of range): one warning naming the
    // key, the file and `why` (once per key, reason and run), and a copy of the file kept aside (once
    // per run) before a later save replaces what the player had.
    static void Refuse(const std::string& key, const std::string& why);
    // Writes pending changes now; false (logged) when the file could not be written.
    static bool Save();
    // The file in use (absolute); empty when there is no data folder.
    static std::string FilePath();
};

}  // namespace Engine
