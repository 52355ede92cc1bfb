/*
 * Registers the click-swallowing component; its handlers are inline in the header.
 */
#include "core/panels/BlockClick.h"

namespace CoreTemplate::Scripts::UI::Panels {
SLURP_COMPONENT(BlockClick, "BlockClick");
}
