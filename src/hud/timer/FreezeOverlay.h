#pragma once
// The full-screen frost shown while Freeze runs: its scene object's active state is the look.
#include "core/services/Singleton.h"

namespace UI {

class FreezeOverlay : public Scripts::Core::Singleton<FreezeOverlay> {};

}  // namespace UI
