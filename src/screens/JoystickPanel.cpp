/*
 * Registers JoystickPanel as a component; it adds no behaviour of its own.
 */
#include "screens/JoystickPanel.h"

namespace Panels {

SLURP_COMPONENT(JoystickPanel, "JoystickPanel");

}  // namespace Panels
