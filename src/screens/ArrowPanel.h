#pragma once
// The pointing arrow a booster button moves next to itself when it offers a free booster.
// It opens, closes and animates exactly as the base panel does.
#include "core/panels/Panel.h"

namespace Panels {

class ArrowPanel : public Scripts::UI::Core::Panels::Panel {};

}  // namespace Panels
