/* An audit module for the dynamic loader (LD_AUDIT) that fails every search
 * for libedit, so that a run of prolog_runtime finds no line editor, as on a
 * machine without libedit, while the library stays installed for others. */
#include <link.h>
#include <stdint.h>
#include <string.h>

unsigned int la_version(unsigned int version) { return version; }

char* la_objsearch(const char* name, uintptr_t* cookie, unsigned int flag) {
  (void)cookie;
  (void)flag;
  return strstr(name, "libedit") ? NULL : (char*)name;
}
