/*
 * Registers the record type before main, so JSON files can name it.
 */
#include "core/settings/InitialSettingsData.h"

namespace CoreTemplate::Scripts::Core {
SLURP_DATA_ASSET(InitialSettingsData, "InitialSettingsData");
}
