#include "sequence.h"

#include <cstdint>

#include "database_texts.h"
#include "orvexqt5_api.h"
#include "platform.h"

namespace gui_db_app {

namespace {

constexpr char WINDOW_TITLE[] = "vEduv Qt5 Console / DEBUG";

constexpr std::uint32_t START_FAILED_EXIT_CODE = 1;
constexpr std::uint32_t CUT_SHORT_EXIT_CODE = 0;

// The handles the steps hand on to each other.
struct Work {
  std::uint32_t session;
  std::uint32_t database;
};

// A 96-byte working block is held from the start of the library to the
// clean-up. Nothing is kept in it; only its reservation can fail, and then
// the program does not go on.
constexpr std::uint32_t WORKING_BLOCK_BYTES = 96;

using TextSetter = std::int32_t(ORVEXQT5_CALL*)(std::uint32_t, const char*,
                                                std::int32_t);

// Passes a database text as the address and length its record holds.
void pass_text(TextSetter set, const Work& work, const TypedValue& text) {
  set(work.database, text.address, text.length);
}

void show_main_window(Work&) {
  ZOdudUdSetDebugVisible(0);
  ZOdudUdEnsureDefaultMenu();
  ZOdudUdShowWindow();
  ZOdudUdProcessEvents();
}

void create_session(Work& work) { work.session = ZOdudUdSessionCreate(0); }
void create_database(Work& work) { work.database = ZOdudUdDatabaseCreate(0); }
void attach_session(Work& work) {
  ZOdudUdDatabaseSetSession(work.database, work.session);
}
void set_path(Work& work) {
  pass_text(ZOdudUdDatabaseSetPath, work, DATABASE_PATH);
}
void set_database_name(Work& work) {
  pass_text(ZOdudUdDatabaseSetDatabaseName, work, DATABASE_NAME);
}
void set_user_name(Work& work) {
  pass_text(ZOdudUdDatabaseSetUserName, work, USER_NAME);
}
void set_password(Work& work) {
  pass_text(ZOdudUdDatabaseSetPassword, work, PASSWORD);
}
void set_alias(Work& work) { pass_text(ZOdudUdDatabaseSetAlias, work, ALIAS); }
void open_database(Work& work) { ZOdudUdDatabaseOpen(work.database); }
void commit_database(Work& work) { ZOdudUdDatabaseCommit(work.database); }
void close_database(Work& work) { ZOdudUdDatabaseClose(work.database); }

struct Step {
  void (*action)(Work&);
  int shutdown_tests_after;  // times a shutdown request is asked for after it
};

// The steps in order. Results of the database calls are not looked at: the
// library reports its own failures to the user.
constexpr Step STEPS[] = {
    {show_main_window, 1},
    {create_session, 2},
    {create_database, 1},
    {attach_session, 1},
    {set_path, 1},
    {set_database_name, 1},
    {set_user_name, 1},
    {set_password, 1},
    {set_alias, 1},
    {open_database, 1},
    {commit_database, 1},
    {close_database, 1},
};

// Runs the steps and the event loop; returns the exit code: the loop's, or
// CUT_SHORT_EXIT_CODE when the user asked to shut down between steps.
std::uint32_t run_steps(Work& work) {
  for (const Step& step : STEPS) {
    step.action(work);
    for (int i = 0; i < step.shutdown_tests_after; ++i) {
      if (ZOdudUdShutdownRequested() != 0) return CUT_SHORT_EXIT_CODE;
    }
  }
  ZOdudUdMarkProgramFinished();
  return static_cast<std::uint32_t>(ZOdudUdExec());
}

// Ends the library, gives the working block back if it is held, and ends
// the process. REQUIRES: the library has started.
[[noreturn]] void clean_up(void*& block, std::uint32_t exit_code) {
  ZOdudUdShutdown();
  if (block != nullptr) {
    os::virtual_free(block, WORKING_BLOCK_BYTES);
    block = nullptr;
  }
  os::exit_process(exit_code);
}

}  // namespace

void run() {
  if (ZOdudUdInitialize(WINDOW_TITLE) == 0) {
    os::exit_process(START_FAILED_EXIT_CODE);
  }
  void* block = os::virtual_alloc(WORKING_BLOCK_BYTES);
  if (block == nullptr) clean_up(block, START_FAILED_EXIT_CODE);
  Work work{};
  clean_up(block, run_steps(work));
}

}  // namespace gui_db_app
