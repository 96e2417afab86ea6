/* Runs a command as another user: run_as UID GID COMMAND [ARG...]. As root
 * every file may be written, so the tests run the runtime this way to see
 * what a user who may not write a file gets. */
#include <grp.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    fputs("usage: run_as UID GID COMMAND [ARG...]\n", stderr);
    return 127;
  }
  uid_t uid = (uid_t)strtoul(argv[1], NULL, 10);
  gid_t gid = (gid_t)strtoul(argv[2], NULL, 10);
  if (setgroups(0, NULL) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
    perror("run_as");
    return 126;
  }
  execv(argv[3], argv + 3);
  perror("run_as");
  return 127;
}
