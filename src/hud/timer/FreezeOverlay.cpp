/*
 * Registers the overlay type with the engine under the name "FreezeOverlay".
 */
#include "hud/timer/FreezeOverlay.h"

SLURP_COMPONENT(UI::FreezeOverlay, "FreezeOverlay");
