/*
 * Registers the int form of the value label as a component.
 */
#include "core/extensions/ValueView.h"

namespace Common {
SLURP_COMPONENT(IntValueView, "IntValueView");
}
