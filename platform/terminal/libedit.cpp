/*
 * Loads libedit at run time and looks up each Library entry by name, handing over the table only
 * when every lookup succeeds.
 */
#include "libedit.h"

#include <dlfcn.h>

namespace os::libedit {

namespace {

// The soname: any libedit of this interface, whatever its minor version.
constexpr const char* LIBRARY_FILE = "libedit.so.2";

template <typename Entry>
bool bind(void* library, const char* name, Entry* entry) {
  *entry = reinterpret_cast<Entry>(::dlsym(library, name));
  return *entry != nullptr;
}

}  // namespace

bool load(Library* library) {
  void* loaded = ::dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  if (!loaded) return false;
  // Filled apart from the caller's table, so a missing entry leaves that table untouched.
  Library bound{};
  // Stops at the first missing entry and closes the library again.
  if (!bind(loaded, "el_init", &bound.el_init) || !bind(loaded, "el_set", &bound.el_set) ||
      !bind(loaded, "el_gets", &bound.el_gets) ||
      !bind(loaded, "history_init", &bound.history_init) ||
      !bind(loaded, "history", &bound.history)) {
    ::dlclose(loaded);
    return false;
  }
  *library = bound;
  return true;
}

}  // namespace os::libedit
