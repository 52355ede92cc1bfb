/*
 * Registers the arrow as a component; its behaviour is all inherited.
 */
#include "screens/ArrowPanel.h"

namespace Panels {

SLURP_COMPONENT(ArrowPanel, "ArrowPanel");

}  // namespace Panels
