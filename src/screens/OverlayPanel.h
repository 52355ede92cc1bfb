#pragma once
// The dimming layer a booster button opens behind itself when it offers a free booster.
// It opens, closes and animates exactly as the base panel does.
#include "core/panels/Panel.h"

namespace Panels {

class OverlayPanel : public Scripts::UI::Core::Panels::Panel {};

}  // namespace Panels
