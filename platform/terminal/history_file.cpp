#include "history_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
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
// Another session holds the lock only while it saves, a few milliseconds;
// a lock held for a second is not released by a save.
constexpr int LOCK_TRIES = 200;
constexpr long LOCK_PAUSE_NS = 5'000'000;
// A save starts again when the file it locked was replaced meanwhile by
// another session's save; that happens once or twice when many sessions
// save at the same moment.
constexpr int SAVE_TRIES = 16;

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

// What the history file keeps for the run.
struct HistoryFile {
  char path[PATH_MAX] = "";  // empty: the history is not kept in a file
  std::uint32_t longest_kept_line = 0;
  // The end of the file as last read: the last HISTORY_LINES lines of the
  // longest kept length with their LFs, the byte before them, and a NUL.
  // Taken once, when the history is loaded; only the pages read are used.
  char* file_end = nullptr;
  std::size_t file_end_room = 0;
};
HistoryFile history;

// Bytes of a new file gathered for one write, on the stack of a save.
struct Gathered {
  char bytes[1 << 16];
  std::uint32_t length = 0;
};

// The last HISTORY_LINES lines handed to add(), oldest first by index.
class LastLines {
 public:
  void add(const char* line) { lines_[seen_++ % HISTORY_LINES] = line; }
  int count() const { return seen_ < HISTORY_LINES ? seen_ : HISTORY_LINES; }
  const char* operator[](int i) const {
    return lines_[(seen_ - count() + i) % HISTORY_LINES];
  }

 private:
  const char* lines_[HISTORY_LINES];
  int seen_ = 0;
};

// Stops keeping the history in a file for the rest of the run, and says
// why in one line on standard error.
void give_up(const char* reason) {
  char line[PATH_MAX + 128];
  int length = std::snprintf(line, sizeof line,
                             "prolog_runtime: history kept for this run only: %s: %s\n",
                             history.path, reason);
  if (length > static_cast<int>(sizeof line) - 1) length = sizeof line - 1;
  std::uint32_t written;
  write_file(STDERR_FILENO, line, static_cast<std::uint32_t>(length), &written);
  history.path[0] = '\0';
}

void choose_path() {
  const char* chosen = std::getenv(HISTORY_VARIABLE);
  const char* home = std::getenv("HOME");
  int length = 0;
  if (chosen) {
    length = std::snprintf(history.path, sizeof history.path, "%s", chosen);
  } else if (home && *home) {
    length = std::snprintf(history.path, sizeof history.path, "%s/%s", home,
                           HISTORY_FILE_NAME);
  }
  if (length < 0 || length >= static_cast<int>(sizeof history.path)) history.path[0] = '\0';
}

enum class PathState { ABSENT, REGULAR, GIVEN_UP };

// Looks at what the path names, without following a symbolic link.
PathState examine_path(struct stat* info) {
  if (::lstat(history.path, info) != 0) {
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

// Opens the regular file at the path for reading. Should the path have
// changed since it was examined, the open neither follows a link nor waits
// for a FIFO's writer, and what it opened is checked again. -1 when it
// cannot be had: with the history given up, or, when the file has just
// gone, with errno ENOENT.
int open_history(struct stat* info) {
  int fd = ::open(history.path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) give_up(std::strerror(errno));
    return -1;
  }
  if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
    ::close(fd);
    give_up("not a regular file");
    return -1;
  }
  return fd;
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
// `last`; the first is skipped when it may have begun before them.
void find_lines(char* bytes, std::size_t length, bool first_is_whole, LastLines* last) {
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
    if (end > start && end - start <= history.longest_kept_line) last->add(bytes + start);
    start = end + 1;
  }
}

// Only the end of the file is read into history.file_end: the last
// HISTORY_LINES lines of the longest kept length and their LFs, and one
// byte before them, which tells whether the first of them starts a line.
void read_last_lines(int fd, off_t size, LastLines* last) {
  const off_t window = static_cast<off_t>(history.file_end_room) - 1;  // and a NUL
  const off_t from = size > window ? size - window : 0;
  std::size_t got = read_at(fd, history.file_end, static_cast<std::size_t>(size - from), from);
  find_lines(history.file_end, got, from == 0, last);
}

bool flush(int fd, Gathered* gathered) {
  std::uint32_t written;
  bool whole = write_file(fd, gathered->bytes, gathered->length, &written);
  gathered->length = 0;
  return whole;
}

void gather(int fd, const char* line, Gathered* gathered, bool* whole) {
  std::size_t length = std::strlen(line);
  if (gathered->length + length + 1 > sizeof gathered->bytes) {
    *whole = flush(fd, gathered) && *whole;
  }
  std::memcpy(gathered->bytes + gathered->length, line, length);
  gathered->length += static_cast<std::uint32_t>(length);
  gathered->bytes[gathered->length++] = '\n';
}

// The file's last lines and then `line`, unless it repeats the last of
// them, HISTORY_LINES lines at most.
bool write_lines(int fd, const LastLines& last, const char* line) {
  const bool repeated = last.count() > 0 && std::strcmp(last[last.count() - 1], line) == 0;
  const int room = repeated ? HISTORY_LINES : HISTORY_LINES - 1;
  Gathered gathered;
  bool whole = true;
  for (int i = last.count() > room ? last.count() - room : 0; i < last.count(); ++i) {
    gather(fd, last[i], &gathered, &whole);
  }
  if (!repeated) gather(fd, line, &gathered, &whole);
  return flush(fd, &gathered) && whole;
}

// The new file takes the mode, owner and group of the one it replaces.
// Where the owner cannot be kept (another user's file that this one may
// write), the file is not replaced.
bool take_over_mode_and_owner(int fd, const struct stat& replaced, const char** reason) {
  if ((replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) &&
      ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    *reason = replaced.st_uid != ::geteuid() ? "it belongs to another user" : std::strerror(errno);
    return false;
  }
  if (::fchmod(fd, replaced.st_mode & 07777) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  return true;
}

// Writes the new file beside the history and renames it over the file
// that `replaced` describes; gives the history up when that fails.
void replace_file(const LastLines& last, const char* line, const struct stat& replaced) {
  char new_file[PATH_MAX];
  if (std::snprintf(new_file, sizeof new_file, "%s%s", history.path, NEW_FILE_ENDING) >=
      static_cast<int>(sizeof new_file)) {
    give_up("the name is too long");
    return;
  }
  int fd = ::mkostemp(new_file, O_CLOEXEC);
  if (fd < 0) {
    give_up(std::strerror(errno));
    return;
  }
  const char* reason = nullptr;
  if (!write_lines(fd, last, line)) reason = std::strerror(errno);
  if (!reason) take_over_mode_and_owner(fd, replaced, &reason);
  if (::close(fd) != 0 && !reason) reason = std::strerror(errno);
  if (!reason && ::rename(new_file, history.path) != 0) reason = std::strerror(errno);
  if (reason) {
    ::unlink(new_file);
    give_up(reason);
  }
}

// Waits for other sessions' saves of the file to end. A file system
// without these locks saves without them.
bool lock_for_saving(int fd) {
  for (int tries = 0; tries < LOCK_TRIES; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return true;
    timespec pause{0, LOCK_PAUSE_NS};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

// Whether this user may change the file at the path. A save's rename
// needs only the folder's permission; the file's own is asked here, so
// that a file the user may not write is left as it is. False with errno
// set when not.
bool may_write() { return ::faccessat(AT_FDCWD, history.path, W_OK, AT_EACCESS) == 0; }

enum class Attempt { DONE, AGAIN };

// Makes the history file, empty and this user's alone, so that the first
// save of several sessions has a file to take turns on too.
Attempt make_empty_file() {
  int fd = ::open(history.path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return Attempt::AGAIN;
  }
  if (errno == EEXIST) return Attempt::AGAIN;
  give_up(std::strerror(errno));
  return Attempt::DONE;
}

// One try at adding the line: AGAIN when the file at the path changed
// under it (made, or replaced by another session's save).
Attempt try_adding(const char* line) {
  struct stat info {};
  PathState state = examine_path(&info);
  if (state == PathState::GIVEN_UP) return Attempt::DONE;
  if (state == PathState::ABSENT) return make_empty_file();
  if (!may_write()) {
    give_up(std::strerror(errno));
    return Attempt::DONE;
  }
  int fd = open_history(&info);
  if (fd < 0) return history.path[0] ? Attempt::AGAIN : Attempt::DONE;
  Attempt attempt = Attempt::DONE;
  struct stat now {};
  if (!lock_for_saving(fd)) {
    give_up("another program holds its lock");
  } else if (::fstat(fd, &info) != 0 || ::lstat(history.path, &now) != 0 ||
             now.st_dev != info.st_dev || now.st_ino != info.st_ino) {
    attempt = Attempt::AGAIN;
  } else {
    LastLines last;
    read_last_lines(fd, info.st_size, &last);
    replace_file(last, line, info);
  }
  ::close(fd);
  return attempt;
}

}  // namespace

std::uint32_t longest_history_line() { return history.longest_kept_line; }

void load_history(std::uint32_t longest_line, void (*keep)(const char* line)) {
  // A kept line and its LF always fit in one gathered write.
  constexpr std::uint32_t ROOM = sizeof Gathered::bytes - 1;
  history.longest_kept_line = longest_line < ROOM ? longest_line : ROOM;
  choose_path();
  if (!history.path[0]) return;
  history.file_end_room =
      static_cast<std::size_t>(HISTORY_LINES) * (history.longest_kept_line + 1) + 2;
  history.file_end = static_cast<char*>(std::malloc(history.file_end_room));
  if (!history.file_end) {
    give_up(std::strerror(ENOMEM));
    return;
  }
  struct stat info {};
  if (examine_path(&info) != PathState::REGULAR) return;
  int fd = open_history(&info);
  if (fd < 0) return;
  LastLines last;
  read_last_lines(fd, info.st_size, &last);
  ::close(fd);
  for (int i = 0; i < last.count(); ++i) keep(last[i]);
  // A file the user may not write is said so now, before any line is typed.
  if (!may_write()) give_up(std::strerror(errno));
}

void add_to_history_file(const char* line) {
  for (int tries = 0; history.path[0]; ++tries) {
    if (tries == SAVE_TRIES) {
      give_up("other programs kept replacing it");
      return;
    }
    if (try_adding(line) == Attempt::DONE) return;
  }
}

}  // namespace os::posix
