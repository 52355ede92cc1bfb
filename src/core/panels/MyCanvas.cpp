/*
 * Registers the canvas singleton as a component under a string name.
 */
#include "core/panels/MyCanvas.h"

namespace CoreTemplate::Scripts::UI::Panels {
SLURP_COMPONENT(MyCanvas, "MyCanvas");
}
