#pragma once
// The root canvas of the game's HUD (a singleton of the game scene): HUD code reaches the
// canvas the panels live on through MyCanvas::I().
#include "core/Scripts.h"
#include "core/services/Singleton.h"

namespace CoreTemplate::Scripts::UI::Panels {

class MyCanvas : public ::Scripts::Core::Singleton<MyCanvas> {};

}  // namespace CoreTemplate::Scripts::UI::Panels
