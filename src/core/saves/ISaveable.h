#pragma once

#include "core/Scripts.h"
// A component whose state takes part in NewSaveManager's save and load passes. It registers
// with the manager at its creation and unregisters when destroyed.
namespace Engine {
class SaveWriter;
}

namespace CoreTemplate::Scripts::Core::Saves {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    // Writes this component's keys into the open writer (one typed write per key).
    virtual void SaveData(Engine::SaveWriter& writer) = 0;
    // Reads this component's keys back from the save store itself.
    virtual void LoadData() = 0;
};

}  // namespace CoreTemplate::Scripts::Core::Saves
