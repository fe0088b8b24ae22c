/*
 * Makes Allegro's table the platform used by default.
 */
#include "platform/platform.h"

namespace grimlot {

// Constant-initialised, so set before any static constructor runs.
const Platform* platform = &allegro_platform;

}  // namespace grimlot
