// The history file: the lines typed at the terminal, kept across runs and
// shared by the sessions that run at the same time.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "terminal_session.h"

#ifndef RUN_AS
#error "RUN_AS must name the helper that runs a command as another user"
#endif

namespace terminal_test {

namespace {

namespace fs = std::filesystem;

using HistoryTest = LineEditorTest;

const std::string STDERR_PREFIX = "prolog_runtime: history kept for this run only: ";

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

struct stat status_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
  return info;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A query line of exactly `length` bytes.
std::string line_of_length(std::size_t length) {
  std::string line = "X = '" + std::string(length - 7, 'a') + "'.";
  EXPECT_EQ(line.size(), length);
  return line;
}

TEST_F(HistoryTest, LastsAcrossRunsInAFileOnlyItsOwnerReads) {
  {
    auto runtime = start(LineInput::EDITED);
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "parent(X, anna)." + ENTER, "X = susan.");
    ASSERT_TRUE(type_at_prompt(*runtime, CTRL_D));
    auto status = runtime->wait(GUARD);
    EXPECT_TRUE(status.exited && status.code == 0) << test_support::describe(status);
  }
  fs::path file = home_ / ".prolog_runtime_history";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0) << "no history file at " << file;
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, UP + ENTER, "X = susan.");
}

TEST_F(HistoryTest, VariableMovesTheFileOrTurnsItOff) {
  fs::path elsewhere = home_ / "elsewhere";
  struct Row {
    int line;
    std::string setting;
    fs::path expected_file;  // empty: no file anywhere
  } rows[] = {
      {__LINE__, "PROLOG_RUNTIME_HISTORY=" + elsewhere.string(), elsewhere},
      {__LINE__, "PROLOG_RUNTIME_HISTORY=", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    {
      auto runtime = start(LineInput::EDITED, {row.setting});
      ASSERT_TRUE(runtime);
      expect_answer(*runtime, "true." + ENTER, "true.");
      expect_answer(*runtime, UP + ENTER, "true.");
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(home_)) files.push_back(entry.path());
    if (row.expected_file.empty()) {
      EXPECT_TRUE(files.empty()) << files.front();
    } else {
      EXPECT_EQ(files, std::vector<fs::path>{row.expected_file});
      struct stat info {};
      ASSERT_EQ(stat(row.expected_file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      fs::remove(row.expected_file);
    }
  }
}

// Whatever the history path names, if it is not a regular file it is
// neither opened nor replaced: a FIFO would block the open, a device would
// be read without end, and a link would lead the save into another file.
// The session works all the same, with recall for the run, and one line on
// standard error says why there is no file.
TEST_F(HistoryTest, PathThatIsNotARegularFileIsLeftAloneAndSaidSo) {
  fs::path target = home_ / "target";
  write_file(target, "secret\n");
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  struct Row {
    int line;
    std::string name;  // in HOME; .prolog_runtime_history is the default
    std::function<int(const fs::path&)> make;
    std::string reason;
  } rows[] = {
      {__LINE__, ".prolog_runtime_history",
       [&](const fs::path& path) { return symlink(target.c_str(), path.c_str()); },
       "a symbolic link, not a regular file"},
      {__LINE__, "fifo", [](const fs::path& path) { return mkfifo(path.c_str(), 0644); },
       "a FIFO, not a regular file"},
      // A device like /dev/zero, made here so that a fault cannot touch
      // the real one.
      {__LINE__, "zero",
       [](const fs::path& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)); },
       "a device, not a regular file"},
      {__LINE__, "folder", [](const fs::path& path) { return mkdir(path.c_str(), 0755); },
       "a folder, not a regular file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    fs::path path = home_ / row.name;
    if (row.make(path) != 0) {
      std::cout << "not checked: " << row.reason << ": cannot make one here: "
                << std::strerror(errno) << "\n";
      continue;
    }
    std::vector<std::string> names_before = names_in(home_);
    struct stat before = status_of(path);
    {
      auto runtime = start(LineInput::EDITED, {"PROLOG_RUNTIME_HISTORY=" + path.string()},
                           STDERR_PREFIX + path.string() + ": " + row.reason + "\r\n");
      ASSERT_TRUE(runtime);
      expect_answer(*runtime, "X = 1." + ENTER, "X = 1.");
      expect_answer(*runtime, UP + ENTER, "X = 1.");
      EXPECT_EQ(as_written(runtime->output()).find(STDERR_PREFIX),
                as_written(runtime->output()).rfind(STDERR_PREFIX));
    }
    struct stat after = status_of(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(names_in(home_), names_before);
    EXPECT_EQ(read_file(target), "secret\n");
    EXPECT_EQ(status_of(target).st_mode & 07777, 0644u);
    fs::remove(path);
  }
}

// The file ends with the last lines kept, and a line longer than the
// runtime reads as one query is skipped: 4095 bytes are kept, 4096 not.
TEST_F(HistoryTest, KeepsExactlyTheLast500LinesOfAtMost4095Bytes) {
  fs::path file = home_ / ".prolog_runtime_history";
  struct Row {
    int line;
    std::vector<std::string> in_file;
    std::vector<std::string> kept;  // after `true.` is typed
  } rows[] = {
      {__LINE__,
       {"X = 1.", line_of_length(4095), line_of_length(4096), "X = 2."},
       {"X = 1.", line_of_length(4095), "X = 2.", "true."}},
      {__LINE__, {}, {}},  // 510 lines, made below
  };
  for (int k = 1; k <= 510; ++k) rows[1].in_file.push_back("X = " + std::to_string(k) + ".");
  rows[1].kept.assign(rows[1].in_file.begin() + 11, rows[1].in_file.end());
  rows[1].kept.push_back("true.");
  ASSERT_EQ(rows[1].kept.size(), 500u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::string bytes;
    for (const std::string& line : row.in_file) bytes += line + "\n";
    write_file(file, bytes);
    auto runtime = start(LineInput::EDITED);
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "true." + ENTER, "true.");
    std::string expected;
    for (const std::string& line : row.kept) expected += line + "\n";
    EXPECT_EQ(read_file(file), expected);
    expect_answer(*runtime, UP + UP + ENTER, row.kept[row.kept.size() - 2]);
  }
}

// Whether this user namespace maps `uid`: a sandbox may map root alone,
// and then no file can be given to another user nor a process run as one.
bool uid_is_mapped(uid_t uid) {
  std::ifstream map("/proc/self/uid_map");
  unsigned long inside, outside, count;
  while (map >> inside >> outside >> count) {
    if (uid >= inside && uid - inside < count) return true;
  }
  return false;
}

// The user "nobody", whom root can be instead; nullptr where there is none,
// the tests do not run as root, or this namespace does not map nobody.
const passwd* other_user() {
  if (geteuid() != 0) return nullptr;
  const passwd* user = getpwnam("nobody");
  return user && uid_is_mapped(user->pw_uid) ? user : nullptr;
}

// A save writes a new file and renames it over the old one, which is
// never rewritten in place: a kill cannot leave it empty or cut, and a
// second name of the old file still has the old bytes. The new file takes
// the mode the old one had, and, where it was another user's that this
// one may write (as root may), its owner and group.
TEST_F(HistoryTest, SaveReplacesTheFileWholeAndKeepsItsModeAndOwner) {
  fs::path file = home_ / ".prolog_runtime_history";
  fs::path second_name = home_ / "second_name";
  write_file(file, "X = 1.\n");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  const passwd* owner = other_user();
  if (owner) {
    ASSERT_EQ(chown(file.c_str(), owner->pw_uid, owner->pw_gid), 0);
  } else {
    std::cout << "not checked: the owner kept (needs root, and nobody mapped)\n";
  }
  ASSERT_EQ(link(file.c_str(), second_name.c_str()), 0);
  struct stat before = status_of(file);
  {
    auto runtime = start(LineInput::EDITED);
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "true." + ENTER, "true.");
  }
  struct stat after = status_of(file);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(read_file(file), "X = 1.\ntrue.\n");
  EXPECT_EQ(read_file(second_name), "X = 1.\n");
  EXPECT_EQ(names_in(home_), (std::vector<std::string>{".prolog_runtime_history", "second_name"}));
}

// A file the user may not write is left as it is, though the folder would
// let a save replace it: its own read-only file, or another user's. Its
// lines are recalled, one line on standard error gives the system's
// reason before the first prompt, and the session's lines are recalled
// for the run. Root may write any file, so the runtime runs as another
// user here.
TEST_F(HistoryTest, FileTheUserMayNotWriteIsLeftAsItIs) {
  const passwd* user = other_user();
  if (!user) GTEST_SKIP() << "needs root, and a user namespace that maps nobody, to run the runtime as another user";
  ASSERT_EQ(chmod(home_.c_str(), 0755), 0);
  const fs::path folder = home_ / "shared";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);  // whatever the umask: the user may write it
  const fs::path file = folder / "history";
  struct Row {
    int line;
    uid_t owner;
    gid_t group;
    mode_t mode;
  } rows[] = {
      {__LINE__, user->pw_uid, user->pw_gid, 0444},  // the user's own, read-only
      {__LINE__, 0, 0, 0644},                        // root's, which others may read
  };
  runner_ = {RUN_AS, std::to_string(user->pw_uid), std::to_string(user->pw_gid)};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    write_file(file, "X = 1.\n");
    ASSERT_EQ(chown(file.c_str(), row.owner, row.group), 0);
    ASSERT_EQ(chmod(file.c_str(), row.mode), 0);
    struct stat before = status_of(file);
    {
      auto runtime = start(LineInput::EDITED, {"PROLOG_RUNTIME_HISTORY=" + file.string()},
                           STDERR_PREFIX + file.string() + ": Permission denied\r\n");
      ASSERT_TRUE(runtime);
      expect_answer(*runtime, UP + ENTER, "X = 1.");
      expect_answer(*runtime, "X = 2." + ENTER, "X = 2.");
      expect_answer(*runtime, UP + UP + ENTER, "X = 1.");
      EXPECT_EQ(as_written(runtime->output()).find(STDERR_PREFIX),
                as_written(runtime->output()).rfind(STDERR_PREFIX));
    }
    struct stat after = status_of(file);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(read_file(file), "X = 1.\n");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"history"});
  }
}

// Types a line into one of several sessions and waits for its answer.
void expect_answer_in(test_support::TerminalProcess& runtime, const std::string& keys,
                      const std::string& answer) {
  ASSERT_TRUE(runtime.wait_for_key_mode(GUARD));
  const std::size_t from = runtime.output().size();
  ASSERT_TRUE(runtime.type(keys));
  EXPECT_TRUE(runtime.read_until(
      [&](const std::string& out) {
        return as_written(out.substr(from)).find(answer + "\r\n?- ") != std::string::npos;
      },
      GUARD))
      << testing::PrintToString(as_written(runtime.output().substr(from)));
}

// Sessions that share the file each add their lines to what it holds at
// that moment, as shells do with a shared history: no session drops the
// lines of another, whether they take turns or type at the same moment,
// and a later session recalls them all, newest first.
TEST_F(HistoryTest, SessionsSharingTheFileKeepEachOthersLines) {
  constexpr int SESSIONS = 3;
  constexpr int ROUNDS = 8;
  std::vector<std::unique_ptr<test_support::TerminalProcess>> sessions;
  for (int s = 0; s < SESSIONS; ++s) {
    sessions.push_back(start(LineInput::EDITED));
    ASSERT_TRUE(sessions.back());
  }
  auto line = [](int session, int round) {
    return "X = s" + std::to_string(session) + "r" + std::to_string(round) + ".";
  };
  std::string expected;
  // Taking turns: each line is in the file before the next is typed.
  for (int round = 0; round < 2; ++round) {
    for (int s = 0; s < SESSIONS; ++s) {
      expect_answer_in(*sessions[s], line(s, round) + ENTER, "X = " + line(s, round).substr(4));
      expected += line(s, round) + "\n";
    }
  }
  fs::path file = home_ / ".prolog_runtime_history";
  EXPECT_EQ(read_file(file), expected);
  // At the same moment: every line is there once, each session's in order.
  for (int round = 2; round < ROUNDS; ++round) {
    for (int s = 0; s < SESSIONS; ++s) {
      ASSERT_TRUE(sessions[s]->wait_for_key_mode(GUARD));
      ASSERT_TRUE(sessions[s]->type(line(s, round) + ENTER));
    }
    for (int s = 0; s < SESSIONS; ++s) {
      const std::string answered = "\r\n" + line(s, round) + "\r\n?- ";
      ASSERT_TRUE(sessions[s]->read_until(
          [&](const std::string& out) { return as_written(out).find(answered) != std::string::npos; },
          GUARD));
    }
  }
  std::vector<std::string> lines;
  std::istringstream saved(read_file(file));
  for (std::string one; std::getline(saved, one);) lines.push_back(one);
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(SESSIONS * ROUNDS));
  for (int s = 0; s < SESSIONS; ++s) {
    SCOPED_TRACE(s);
    std::vector<std::string> own;
    for (const std::string& one : lines) {
      if (one.compare(0, 6, "X = s" + std::to_string(s)) == 0) own.push_back(one);
    }
    std::vector<std::string> typed;
    for (int round = 0; round < ROUNDS; ++round) typed.push_back(line(s, round));
    EXPECT_EQ(own, typed);
  }
  sessions.clear();
  auto later = start(LineInput::EDITED);
  ASSERT_TRUE(later);
  expect_answer(*later, UP + ENTER, "X = " + lines.back().substr(4, lines.back().size() - 5) + ".");
}

// A file that cannot be written is given up after one line on standard
// error; the session goes on with recall for the run.
TEST_F(HistoryTest, FileThatCannotBeSavedIsGivenUpOnce) {
  fs::path file = home_ / "missing" / "history";
  auto runtime = start(LineInput::EDITED, {"PROLOG_RUNTIME_HISTORY=" + file.string()});
  ASSERT_TRUE(runtime);
  ASSERT_TRUE(type_at_prompt(*runtime, "X = 1." + ENTER));
  EXPECT_TRUE(shows(*runtime, STDERR_PREFIX + file.string() +
                                  ": No such file or directory\r\nX = 1.\r\n?- "))
      << testing::PrintToString(since_mark(*runtime));
  expect_answer(*runtime, UP + ENTER, "X = 1.");
  EXPECT_EQ(since_mark(*runtime).find(STDERR_PREFIX), std::string::npos);
  EXPECT_EQ(names_in(home_), std::vector<std::string>{});
}

// A line equal to the one before it, and a blank line, are not kept again:
// neither for recall nor in the file.
TEST_F(HistoryTest, RepeatedAndBlankLinesAreNotKept) {
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, "X = 1." + ENTER, "X = 1.");
  expect_answer(*runtime, "X = 2." + ENTER, "X = 2.");
  expect_answer(*runtime, "X = 2." + ENTER, "X = 2.");
  ASSERT_TRUE(type_at_prompt(*runtime, " \t " + ENTER));
  ASSERT_TRUE(shows(*runtime, "\r\n?- "));
  expect_answer(*runtime, UP + UP + ENTER, "X = 1.");
  EXPECT_EQ(read_file(home_ / ".prolog_runtime_history"), "X = 1.\nX = 2.\nX = 1.\n");
}

// Only the end of a long file is read; a line that begins before the part
// read is cut, and is skipped like the lines too long to keep. Here the
// part read starts inside the file's first line, "X = 1, Y = 2.", and the
// rest of the file is one line too long to keep: nothing is recalled.
TEST_F(HistoryTest, LineCutWhereReadingStartsIsNotKept) {
  // The last 500 lines of the longest kept length (4095 bytes), their LFs,
  // and the byte before them.
  constexpr std::size_t READ = 500 * (4095 + 1) + 1;
  const std::string cut_tail = "Y = 2.\n";
  fs::path file = home_ / ".prolog_runtime_history";
  write_file(file, "X = 1, " + cut_tail + std::string(READ - cut_tail.size() - 1, 'a') + "\n");
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, "true." + ENTER, "true.");
  EXPECT_EQ(read_file(file), "true.\n");
}

// Typed lines are kept up to the longest line read as one query.
TEST_F(HistoryTest, TypedLinesOfAtMost4095BytesAreKept) {
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  const std::string longest = line_of_length(4095);
  expect_answer(*runtime, longest + ENTER, "X = " + std::string(4095 - 7, 'a') + ".");
  EXPECT_EQ(read_file(home_ / ".prolog_runtime_history"), longest + "\n");
}

// A save that fails halfway (here the file grows past the size limit of
// the process) leaves the file as it was and no new file beside it; the
// history is kept for the run, and one line on standard error says why.
TEST_F(HistoryTest, FailedSaveLeavesTheFileAndNothingBesideIt) {
  fs::path file = home_ / ".prolog_runtime_history";
  std::string lines;
  for (int k = 1; k <= 100; ++k) lines += "X = " + std::to_string(k) + ".\n";
  write_file(file, lines);
  // 512 bytes at most: dash counts the limit in blocks of 512, bash in
  // blocks of 1024; the file is larger either way.
  runner_ = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1 && exec \"$@\"", "limited"};
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  ASSERT_TRUE(type_at_prompt(*runtime, "true." + ENTER));
  EXPECT_TRUE(shows(*runtime, STDERR_PREFIX + file.string() + ": File too large\r\ntrue.\r\n?- "))
      << testing::PrintToString(since_mark(*runtime));
  expect_answer(*runtime, UP + ENTER, "true.");
  expect_answer(*runtime, UP + UP + ENTER, "X = 100.");
  EXPECT_EQ(since_mark(*runtime).find(STDERR_PREFIX), std::string::npos);
  EXPECT_EQ(read_file(file), lines);
  EXPECT_EQ(names_in(home_), std::vector<std::string>{".prolog_runtime_history"});
}

// A lock held longer than any save takes (by a program that does not let
// go) gives the file up instead of waiting without end, or of saving
// without taking turns.
TEST_F(HistoryTest, LockThatIsNeverReleasedGivesTheFileUp) {
  fs::path file = home_ / ".prolog_runtime_history";
  write_file(file, "X = 1.\n");
  const int held = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  ASSERT_TRUE(type_at_prompt(*runtime, "true." + ENTER));
  EXPECT_TRUE(shows(*runtime, STDERR_PREFIX + file.string() +
                                  ": another program holds its lock\r\ntrue.\r\n?- "))
      << testing::PrintToString(since_mark(*runtime));
  expect_answer(*runtime, UP + UP + ENTER, "X = 1.");
  EXPECT_EQ(read_file(file), "X = 1.\n");
  EXPECT_EQ(names_in(home_), std::vector<std::string>{".prolog_runtime_history"});
  close(held);
}

}  // namespace

}  // namespace terminal_test
