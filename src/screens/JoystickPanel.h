#pragma once
// The on-screen joystick area; no code opens or closes it.
// It opens, closes and animates exactly as the base panel does.
#include "core/panels/Panel.h"

namespace Panels {

class JoystickPanel : public Scripts::UI::Core::Panels::Panel {};

}  // namespace Panels
