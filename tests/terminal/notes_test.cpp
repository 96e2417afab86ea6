// What a person at a terminal reads on the standard error beside the
// answers: why a line did not read, where reading stopped before the end
// of the line, the habits of standard Prolog a line shows, a goal that no
// clause or fact has, and which capacity ran out when the session ends
// with exit code 2. The answers on the standard output stay byte for byte
// as they are, and piped input gets no note at all.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "terminal_session.h"

namespace terminal_test {

namespace {

namespace fs = std::filesystem;

const std::string PREFIX = "prolog_runtime: ";
const std::string ENDED = "; the session has ended and every fact it added is lost";
const std::string QUERY_HEAP_RAN_OUT =
    PREFIX + "out of memory for the terms of one query (16384 cells)" + ENDED;
const std::string STORE_HEAP_RAN_OUT = PREFIX + "out of memory for stored facts (16384 cells)" + ENDED;

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string repeat(const std::string& piece, int n) { return times(piece, n); }

// A line typed, and what it gets in order: answer lines on the standard
// output and notes on the standard error, as tests/mistakes/mistakes.txt
// lists them.
struct Typed {
  std::string text;
  struct Piece {
    bool note;
    std::string text;  // a note's lines joined by "\n", without the prefix
  };
  std::vector<Piece> pieces;
};

// One session's lines; later lines see the facts that earlier ones added.
std::vector<Typed> read_mistakes() {
  std::ifstream in(MISTAKES_FILE, std::ios::binary);
  std::vector<Typed> typed;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) continue;
    if (line.starts_with("?- ")) {
      typed.push_back({line.substr(3), {}});
    } else if (line.starts_with("! ")) {
      typed.back().pieces.push_back({true, line.substr(2)});
    } else if (line.starts_with("| ")) {
      typed.back().pieces.back().text += "\n" + line.substr(2);
    } else {
      typed.back().pieces.push_back({false, line});
    }
  }
  return typed;
}
const std::vector<Typed> MISTAKES = read_mistakes();

// What a typed line gets on the terminal, where the standard error is the
// terminal too (and the terminal turns each LF into CR LF), or on the
// standard output alone.
std::string shown_for(const Typed& typed, bool with_notes) {
  std::string shown;
  for (const Typed::Piece& piece : typed.pieces) {
    if (piece.note && !with_notes) continue;
    std::string text = (piece.note ? PREFIX : "") + piece.text;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
      text.replace(at, 1, "\r\n");
    }
    shown += text + "\r\n";
  }
  return shown;
}

using NotesTest = EitherLineInput;

INSTANTIATE_TEST_SUITE_P(, NotesTest, testing::Values(LineInput::EDITED, LineInput::PLAIN),
                         name_of);

// On the terminal each note is a line of its own between the answers,
// and the editor's line and prompt are drawn as without them.
TEST_P(NotesTest, TypingMistakesAreNamedOnLinesOfTheirOwn) {
  ASSERT_FALSE(MISTAKES.empty());
  auto runtime = start(GetParam());
  ASSERT_TRUE(runtime);
  for (const Typed& typed : MISTAKES) {
    SCOPED_TRACE(typed.text);
    const std::size_t from = runtime->output().size();
    ASSERT_TRUE(type_at_prompt(*runtime, typed.text + ENTER));
    ASSERT_TRUE(shows(*runtime, "\r\n?- "));
    EXPECT_EQ(as_written(runtime->output().substr(from)),
              typed.text + "\r\n" + shown_for(typed, true) + "?- ");
  }
}

// With the standard error elsewhere, the terminal shows the answers
// exactly as without notes, and the notes are all there, in order.
TEST_P(NotesTest, AnswersStayAsTheyAreAndNotesGoToStandardError) {
  errors_file_ = home_ / "errors";
  auto runtime = start(GetParam());
  ASSERT_TRUE(runtime);
  std::string notes;
  for (const Typed& typed : MISTAKES) {
    SCOPED_TRACE(typed.text);
    const std::size_t from = runtime->output().size();
    ASSERT_TRUE(type_at_prompt(*runtime, typed.text + ENTER));
    ASSERT_TRUE(shows(*runtime, "\r\n?- "));
    EXPECT_EQ(as_written(runtime->output().substr(from)),
              typed.text + "\r\n" + shown_for(typed, false) + "?- ");
    for (const Typed::Piece& piece : typed.pieces) {
      if (piece.note) notes += PREFIX + piece.text + "\n";
    }
    EXPECT_EQ(read_file(errors_file_), notes);
  }
}

// The session that runs out of a capacity ends with exit code 2, as it
// always did, and says why on a line of its own, also after output that
// stood inside a line.
TEST_P(NotesTest, ExhaustedCapacityIsNamedAndTheEndSaidSo) {
  const std::string big = "assert(p([" + repeat("a, ", 999) + "a])).";
  struct Row {
    int line;
    std::vector<std::string> before;  // each answered "true."
    std::string last;
    std::string shown;  // after the echo of `last`
  } rows[] = {
      {__LINE__, {"assert(parent(anna, john))."}, "ancestor(john, X), fail.",
       "\r\n" + QUERY_HEAP_RAN_OUT + "\r\n"},
      {__LINE__, {"assert(parent(anna, john))."}, "write(started), ancestor(john, X), fail.",
       "\r\nstarted\r\n" + QUERY_HEAP_RAN_OUT + "\r\n"},
      {__LINE__, std::vector<std::string>(8, big), big, "\r\n" + STORE_HEAP_RAN_OUT + "\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start(GetParam());
    ASSERT_TRUE(runtime);
    for (const std::string& line : row.before) expect_answer(*runtime, line + ENTER, "true.");
    ASSERT_TRUE(type_at_prompt(*runtime, row.last + ENTER));
    ASSERT_TRUE(runtime->read_until([](const std::string&) { return false; }, GUARD));
    auto status = runtime->wait(GUARD);
    EXPECT_TRUE(status.exited && status.code == 2) << test_support::describe(status);
    const std::string shown = since_mark(*runtime);
    ASSERT_GE(shown.size(), row.shown.size()) << testing::PrintToString(shown);
    EXPECT_EQ(shown.substr(shown.size() - row.shown.size()), row.shown);
  }
}

// The terminal's own line input holds at most 4095 bytes of a line and
// drops the keys typed past them: a note says so, the line's end does not
// come as an empty line of its own, and the session goes on. The line
// editor has no such limit: its line comes whole, in pieces of one read.
TEST_F(TerminalSession, LineCutByTheTerminalsLineInputIsNoted) {
  const std::string kept = "X = 1." + std::string(4095 - 6, ' ');
  auto runtime = start(LineInput::PLAIN);
  ASSERT_TRUE(runtime);
  ASSERT_TRUE(type_at_prompt(*runtime, kept + "Y = 2." + ENTER));
  EXPECT_TRUE(shows(*runtime, "\r\n?- "));
  // The terminal echoes the keys it drops.
  const std::string shown = as_written(runtime->output()).substr(OPENING.size());
  EXPECT_TRUE(shown.starts_with(kept));
  EXPECT_TRUE(shown.ends_with("\r\n" + PREFIX +
                              "the line reached the terminal's limit of 4095 bytes; anything "
                              "typed after that was lost\r\nX = 1.\r\n?- "))
      << testing::PrintToString(shown.substr(kept.size()));
  expect_answer(*runtime, "Y = 2." + ENTER, "Y = 2.");
  EXPECT_EQ(since_mark(*runtime), "");
}

// Without a terminal the Arena's failure ends the program with exit code
// 2 and no word (runtime_limits_test); at a terminal one line says why.
TEST_F(TerminalSession, ArenaThatCannotBeHadIsNamed) {
  test_support::TerminalProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime_no_memory"),
      {"HOME=" + home_.string(), "TERM=xterm"});
  ASSERT_TRUE(runtime.read_until([](const std::string&) { return false; }, GUARD));
  auto status = runtime.wait(GUARD);
  EXPECT_TRUE(status.exited && status.code == 2) << test_support::describe(status);
  EXPECT_EQ(runtime.output(),
            PREFIX + "the 1 MiB block of working memory could not be had; the program has ended\r\n");
}

// With the answers written to a file, a note after output that stood
// inside a line starts a line of its own only where the standard error is
// that same file; a file of the notes alone gets each note as it is.
TEST_F(TerminalSession, NoteAfterOutputInsideALineStartsALineOnlyInTheSameFile) {
  const fs::path output = home_ / "output";
  const fs::path errors = home_ / "errors";
  struct Row {
    int line;
    std::string errors_to;  // in the shell's words
    fs::path file;          // read once the session has ended
    std::string ending;     // what that file ends with
    bool whole;             // and whether that is all it holds
  } rows[] = {
      {__LINE__, "\"$err\"", errors, QUERY_HEAP_RAN_OUT + "\n", true},
      {__LINE__, "&1", output, "started\n" + QUERY_HEAP_RAN_OUT + "\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::vector<std::string> command = {
        "/bin/sh", "-c", "out=$0 err=$1; shift; exec \"$@\" >\"$out\" 2>" + row.errors_to,
        output.string(), errors.string()};
    const auto program = test_support::program_command("prolog_runtime", "prolog_runtime");
    command.insert(command.end(), program.begin(), program.end());
    // The terminal's own line input hands over one typed line per read.
    test_support::TerminalProcess runtime(
        command, {"HOME=" + home_.string(), "TERM=xterm",
                  std::string("LD_AUDIT=") + HIDE_LIBEDIT_MODULE});
    ASSERT_TRUE(runtime.type("assert(parent(anna, john)).\r"
                             "write(started), ancestor(john, X), fail.\r"));
    ASSERT_TRUE(runtime.read_until([](const std::string&) { return false; }, GUARD));
    auto status = runtime.wait(GUARD);
    EXPECT_TRUE(status.exited && status.code == 2) << test_support::describe(status);
    const std::string written = read_file(row.file);
    EXPECT_TRUE(row.whole ? written == row.ending : written.ends_with(row.ending))
        << testing::PrintToString(written);
  }
}

// Piped input: the same lines give the same answers and not a byte on the
// standard error, and a capacity that runs out still ends the program with
// exit code 2 and no word.
TEST_F(TerminalSession, PipedInputGetsNoNotes) {
  const fs::path errors = home_ / "errors";
  std::vector<std::string> lines;
  std::string expected = OPENING;
  for (const Typed& typed : MISTAKES) {
    lines.push_back(typed.text);
    expected += shown_for(typed, false) + "?- ";
  }
  lines.push_back("assert(parent(anna, john)).");
  expected += "true.\r\n?- ";
  lines.push_back("write(started), ancestor(john, X), fail.");
  expected += "started";
  test_support::ChildProcess runtime(
      errors_to(errors, test_support::program_command("prolog_runtime", "prolog_runtime")),
      {"HOME=" + home_.string()});
  std::size_t prompts = 1;
  auto prompted = [&](const std::string& out) {
    std::size_t count = 0;
    for (std::size_t at = out.find("?- "); at != std::string::npos; at = out.find("?- ", at + 1)) {
      ++count;
    }
    return count == prompts;
  };
  for (const std::string& line : lines) {
    ASSERT_TRUE(runtime.read_until(prompted, GUARD)) << runtime.output();
    ASSERT_TRUE(runtime.write_input(line + "\n"));
    ++prompts;
  }
  ASSERT_TRUE(runtime.read_all(GUARD));
  auto status = runtime.wait(GUARD);
  EXPECT_TRUE(status.exited && status.code == 2) << test_support::describe(status);
  EXPECT_EQ(runtime.output(), expected);
  EXPECT_EQ(read_file(errors), "");
}

}  // namespace

}  // namespace terminal_test
