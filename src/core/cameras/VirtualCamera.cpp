/*
 * Registers the pose marker as a component; it adds no behaviour.
 */
#include "core/cameras/VirtualCamera.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(VirtualCamera, "VirtualCamera");

}  // namespace CoreTemplate::Scripts::Core
