// The command line of each program, run as a user types it: --help and
// --version answer on the standard output and end with exit code 0 (1,
// with a line on the standard error, when that output fails), the first
// of them deciding; any other arguments get one line on the standard
// error, and the program then does exactly what it does without them.
// Lines end with LF natively and with CR LF in the Windows builds (run
// under wine through PROGRAM_LAUNCHER), as each system's text does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"

namespace {

using test_support::describe;

struct Program {
  const char* name;  // also its folder in the build
  const char* summary;
  const char* guidance = nullptr;  // the paragraph after the options
};

const Program PROGRAMS[] = {
    {"prolog_runtime",
     "Answers Prolog queries typed after its prompt, about a built-in family "
     "program.",
     "Used to standard Prolog? The user's guide's section \"Coming from standard "
     "Prolog\" tells what works otherwise here, and what to do instead."},
    {"gui_db_app",
     "Opens, commits and closes the SQLite database DATA of the current "
     "folder in a window."},
    {"console_demo",
     "Writes fixed German labels and five computed numbers, with CR LF line "
     "ends."},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

std::string line_end() {
  return test_support::programs_are_launched() ? "\r\n" : "\n";
}

std::string lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + line_end();
  return joined;
}

test_support::RunResult run(const Program& program,
                            const std::vector<std::string>& arguments,
                            const std::string& input = "") {
  std::vector<std::string> command =
      test_support::program_command(program.name, program.name);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return test_support::run_keeping_errors(command, input);
}

class CommandLine : public testing::TestWithParam<Program> {};

TEST_P(CommandLine, HelpAndVersionAnswerAndEndWithCodeZero) {
  const Program& program = GetParam();
  const std::string name = program.name;
  std::vector<std::string> help_lines = {"Usage: " + name + " [--help | --version]",
                                         program.summary, "",
                                         "  --help     show this help and exit",
                                         "  --version  show the version and exit"};
  if (program.guidance) help_lines.insert(help_lines.end(), {"", program.guidance});
  const std::string help = lines(help_lines);
  const std::string version = lines({name + " " + PROJECT_VERSION});
  struct Row {
    int line;
    std::vector<std::string> arguments;
    std::string output;
  };
  const Row rows[] = {
      {__LINE__, {"--help"}, help},
      {__LINE__, {"--version"}, version},
      {__LINE__, {"--version", "--help"}, version},
      {__LINE__, {"extra", "--help", "--version"}, help},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    test_support::RunResult answered = run(program, row.arguments);
    EXPECT_EQ(describe(answered.status), "exit 0");
    EXPECT_EQ(answered.output, row.output);
    EXPECT_EQ(answered.errors, "");
  }
}

// An answer whose text cannot be written is a failure, not a success: the
// exit code is 1 and the standard error says why. The standard output is
// the full device (every write fails with "no space") or closed.
TEST_P(CommandLine, HelpAndVersionThatCannotBeWrittenEndWithCodeOne) {
  const Program& program = GetParam();
  const std::string name = program.name;
  struct Row {
    int line;
    std::string output;  // the shell's words for the standard output
    std::string option;
  };
  const Row rows[] = {
      {__LINE__, ">/dev/full", "--help"},
      {__LINE__, ">/dev/full", "--version"},
      {__LINE__, ">&-", "--help"},
      {__LINE__, ">&-", "--version"},
      {__LINE__, ">&-", "--version --help"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::vector<std::string> command = {"/bin/sh", "-c",
                                        "exec \"$@\" " + row.option + " " + row.output, "sh"};
    const auto started = test_support::program_command(program.name, program.name);
    command.insert(command.end(), started.begin(), started.end());
    test_support::RunResult answered = test_support::run_keeping_errors(command);
    EXPECT_EQ(describe(answered.status), "exit 1");
    const std::string first = row.option.substr(0, row.option.find(' '));
    EXPECT_EQ(answered.errors,
              lines({name + ": " + first +
                     ": the text could not be written to the standard output"}));
  }
}

// The programs' own output has no such rule: console_demo ends with exit
// code 0 whatever became of its output.
TEST(CommandLineNotUsed, ConsoleDemoOutputThatCannotBeWrittenStillEndsWithCodeZero) {
  for (const char* output : {">/dev/full", ">&-"}) {
    SCOPED_TRACE(output);
    std::vector<std::string> command = {"/bin/sh", "-c",
                                        std::string("exec \"$@\" ") + output, "sh"};
    const auto started = test_support::program_command("console_demo", "console_demo");
    command.insert(command.end(), started.begin(), started.end());
    test_support::RunResult run = test_support::run_keeping_errors(command);
    EXPECT_EQ(describe(run.status), "exit 0");
    EXPECT_EQ(run.errors, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, testing::ValuesIn(PROGRAMS),
                         [](const testing::TestParamInfo<Program>& info) {
                           return std::string(info.param.name);
                         });

// Arguments that are not --help or --version change nothing but a line on
// the standard error. (gui_db_app's calls are compared likewise in
// gui_db_app/tests/call_sequence_test.cpp.)
TEST(CommandLineNotUsed, ArgumentsAreNotedAndTheRunGoesOnAsWithout) {
  struct Row {
    int line;
    const Program& program;
    std::vector<std::string> arguments;
    std::string input;
  };
  const Row rows[] = {
      {__LINE__, PROGRAMS[0], {"family.pl"}, "parent(X, Y).\n"},
      {__LINE__, PROGRAMS[0], {"-q", "--", "--helpful"}, "true.\n"},
      {__LINE__, PROGRAMS[2], {"x"}, ""},
      {__LINE__, PROGRAMS[2], {"--Help", ""}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    test_support::RunResult plain = run(row.program, {}, row.input);
    test_support::RunResult with = run(row.program, row.arguments, row.input);
    EXPECT_EQ(describe(with.status), describe(plain.status));
    EXPECT_EQ(with.output, plain.output);
    EXPECT_NE(plain.output, "");
    EXPECT_EQ(plain.errors, "");
    EXPECT_EQ(with.errors,
              lines({std::string(row.program.name) +
                     ": arguments not used: it takes only --help and --version"}));
  }
}

}  // namespace
