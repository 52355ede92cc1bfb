/*
 * Registers OverlayPanel as a component; it adds no behaviour of its own.
 */
#include "screens/OverlayPanel.h"

namespace Panels {

SLURP_COMPONENT(OverlayPanel, "OverlayPanel");

}  // namespace Panels
