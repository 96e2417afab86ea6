#include "history_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"

namespace os::posix {

namespace {

constexpr const char* HISTORY_VARIABLE = "PROLOG_RUNTIME_HISTORY";
constexpr const char* HISTORY_FILE_NAME = ".prolog_runtime_history";
// The new file a save writes lies beside the history under its name and
// this ending, whose X's mkostemp turns into a name no other file has.
constexpr const char* NEW_FILE_ENDING = ".XXXXXX";

// What a path is when it is there but not a regular file.
struct NotRegular {
  mode_t type;
  const char* reason;
};
constexpr NotRegular NOT_REGULAR[] = {
    {S_IFLNK, "a symbolic link, not a regular file"},
    {S_IFIFO, "a FIFO, not a regular file"},
    {S_IFCHR, "a device, not a regular file"},
    {S_IFBLK, "a device, not a regular file"},
    {S_IFDIR, "a folder, not a regular file"},
    {S_IFSOCK, "a socket, not a regular file"},
};

char history_path[PATH_MAX] = "";  // empty: the history is not kept in a file
std::uint32_t longest_kept_line = 0;

// Bytes of the file gathered for one write.
char pending[1 << 16];
std::uint32_t pending_length = 0;

// Stops keeping the history in a file for the rest of the run, and says
// why in one line on standard error.
void give_up(const char* reason) {
  char line[PATH_MAX + 128];
  int length = std::snprintf(line, sizeof line,
                             "prolog_runtime: history kept for this run only: %s: %s\n",
                             history_path, reason);
  if (length > static_cast<int>(sizeof line) - 1) length = sizeof line - 1;
  std::uint32_t written;
  write_file(STDERR_FILENO, line, static_cast<std::uint32_t>(length), &written);
  history_path[0] = '\0';
}

void choose_path() {
  const char* chosen = std::getenv(HISTORY_VARIABLE);
  const char* home = std::getenv("HOME");
  int length = 0;
  if (chosen) {
    length = std::snprintf(history_path, sizeof history_path, "%s", chosen);
  } else if (home && *home) {
    length = std::snprintf(history_path, sizeof history_path, "%s/%s", home,
                           HISTORY_FILE_NAME);
  }
  if (length < 0 || length >= static_cast<int>(sizeof history_path)) history_path[0] = '\0';
}

enum class PathState { ABSENT, REGULAR, GIVEN_UP };

// Looks at what the path names, without following a symbolic link.
PathState examine_path(struct stat* info) {
  if (::lstat(history_path, info) != 0) {
    if (errno == ENOENT) return PathState::ABSENT;
    give_up(std::strerror(errno));
    return PathState::GIVEN_UP;
  }
  if (S_ISREG(info->st_mode)) return PathState::REGULAR;
  const char* reason = "not a regular file";
  for (const NotRegular& kind : NOT_REGULAR) {
    if ((info->st_mode & S_IFMT) == kind.type) reason = kind.reason;
  }
  give_up(reason);
  return PathState::GIVEN_UP;
}

// Reads up to `length` bytes from `at` on; the count read.
std::size_t read_at(int fd, char* bytes, std::size_t length, off_t at) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd, bytes + done, length - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Hands every line of `bytes` that is whole, not empty and not too long to
// `keep`; the first is skipped when it may have begun before them.
void keep_lines(char* bytes, std::size_t length, bool first_is_whole,
                void (*keep)(const char*)) {
  std::size_t start = 0;
  if (!first_is_whole) {
    const void* end = std::memchr(bytes, '\n', length);
    if (!end) return;
    start = static_cast<std::size_t>(static_cast<const char*>(end) - bytes) + 1;
  }
  while (start < length) {
    const void* found = std::memchr(bytes + start, '\n', length - start);
    std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes)
                            : length;
    bytes[end] = '\0';
    if (end > start && end - start <= longest_kept_line) keep(bytes + start);
    start = end + 1;
  }
}

// Only the end of the file is read: the last HISTORY_LINES lines of the
// longest kept length and their LFs, and one byte before them, which tells
// whether the first of them starts a line.
void keep_last_lines(int fd, off_t size, void (*keep)(const char*)) {
  const off_t window = static_cast<off_t>(HISTORY_LINES) * (longest_kept_line + 1) + 1;
  const off_t from = size > window ? size - window : 0;
  const std::size_t length = static_cast<std::size_t>(size - from);
  char* bytes = static_cast<char*>(std::malloc(length + 1));  // and a NUL
  if (!bytes) return;
  std::size_t got = read_at(fd, bytes, length, from);
  keep_lines(bytes, got, from == 0, keep);
  std::free(bytes);
}

bool flush_pending(int fd) {
  std::uint32_t written;
  bool whole = write_file(fd, pending, pending_length, &written);
  pending_length = 0;
  return whole;
}

bool write_lines(int fd, const char* const* lines, int count) {
  bool whole = true;
  for (int i = 0; i < count && whole; ++i) {
    std::size_t length = std::strlen(lines[i]);
    if (length > longest_kept_line) continue;
    if (pending_length + length + 1 > sizeof pending) whole = flush_pending(fd);
    std::memcpy(pending + pending_length, lines[i], length);
    pending_length += static_cast<std::uint32_t>(length);
    pending[pending_length++] = '\n';
  }
  return flush_pending(fd) && whole;
}

}  // namespace

void load_history(std::uint32_t longest_line, void (*keep)(const char* line)) {
  // A kept line and its LF always fit in one gathered write.
  longest_kept_line = longest_line < sizeof pending ? longest_line : sizeof pending - 1;
  choose_path();
  if (!history_path[0]) return;
  struct stat info {};
  if (examine_path(&info) != PathState::REGULAR) return;
  // Should the path have changed since, the open neither follows a link
  // nor waits for a FIFO's writer, and what it opened is checked again.
  int fd = ::open(history_path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    give_up(std::strerror(errno));
    return;
  }
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    keep_last_lines(fd, info.st_size, keep);
  } else {
    give_up("not a regular file");
  }
  ::close(fd);
}

void save_history(const char* const* lines, int count) {
  if (!history_path[0]) return;
  struct stat info {};
  PathState state = examine_path(&info);
  if (state == PathState::GIVEN_UP) return;
  char new_file[PATH_MAX];
  if (std::snprintf(new_file, sizeof new_file, "%s%s", history_path, NEW_FILE_ENDING) >=
      static_cast<int>(sizeof new_file)) {
    give_up("the name is too long");
    return;
  }
  int fd = ::mkostemp(new_file, O_CLOEXEC);
  if (fd < 0) {
    give_up(std::strerror(errno));
    return;
  }
  bool saved = write_lines(fd, lines, count) &&
               (state == PathState::ABSENT || ::fchmod(fd, info.st_mode & 07777) == 0);
  int error = errno;
  if (::close(fd) != 0 && saved) {
    saved = false;
    error = errno;
  }
  if (saved && ::rename(new_file, history_path) != 0) {
    saved = false;
    error = errno;
  }
  if (!saved) {
    ::unlink(new_file);
    give_up(std::strerror(error));
  }
}

}  // namespace os::posix
