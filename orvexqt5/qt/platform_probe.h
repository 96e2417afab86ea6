// Whether Qt can start its platform here: connect to the display that the
// environment names (DISPLAY, WAYLAND_DISPLAY) through the platform plugin
// it chooses (QT_QPA_PLATFORM). Qt ends the whole process when it cannot,
// so the library tries it first in a child process and, when that fails,
// tells its caller why in Qt's own words instead of going down with it.
#pragma once

#include <string>

namespace orvex::qt {

// Empty when Qt's platform starts here, else why not, in one line.
std::string why_no_platform();

}  // namespace orvex::qt
