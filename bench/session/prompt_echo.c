/* The floor for a scripted session: a program that answers every read of
 * its input with the prompt alone, so that feeding it a script costs only
 * the round trips of the lockstep driver. */
#include <string.h>
#include <unistd.h>

static int prompt(void) { return write(1, "?- ", 3) == 3; }

int main(void) {
  char line[4096];
  ssize_t n;
  if (!prompt()) return 1;
  while ((n = read(0, line, sizeof line)) > 0) {
    if (n >= 5 && memcmp(line, "halt.", 5) == 0) return 0;
    if (!prompt()) return 1;
  }
  return 0;
}
