// Compiled as strict C (see CMakeLists.txt) and never linked: the build
// fails when the API header stops being one a C compiler accepts.
#include "orvexqt5_api.h"
