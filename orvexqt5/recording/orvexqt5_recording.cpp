// The recording orvexqt5: each function logs its call (call_log.h) and
// answers as the environment scripts it (script.h). It opens no window and
// no database, so tests can check what a program asks of the library.
#include <cstdint>
#include <cstring>
#include <string>

#include "call_format.h"
#include "call_log.h"
#include "orvexqt5_api.h"
#include "script.h"
#include "test_knobs.h"

namespace {

using orvex::call_line;
using orvex::with_result;
using orvex::recording::log_call;

// Distinct handles, so a session passed where a database belongs shows in
// the log.
constexpr std::uint32_t SESSION_HANDLE = 7;
// Fixed handles: every create call returns the same one, so a logged 9 or 7 tells a test which
// handle was passed.
constexpr std::uint32_t DATABASE_HANDLE = 9;

// How many times the program has asked whether to shut down; the first ask sees 1, and
// closed_at_test decides from that count.
std::int32_t shutdown_requests_asked = 0;

// True when the bytes right after the text are "DATA": the path the
// program passes shares its memory with the database name. Stops at the
// first byte that differs, so a terminated text is not read past its end.
bool followed_by_data(const char* address, std::int32_t length) {
  // A null address or a negative length reads nothing and gives false.
  if (address == nullptr || length < 0) return false;
  const char* next = address + length;
  // Walks the four letters with next; for the path "." of length 1 held in ".DATA", next starts on
  // 'D' and all four match.
  for (const char* expected = "DATA"; *expected != '\0'; ++expected, ++next) {
    if (*next != *expected) return false;
  }
  return true;
}

// Database calls in this build never fail: each is logged and answers 1.
std::int32_t log_and_succeed(const std::string& line) {
  log_call(line);
  return 1;
}

// Logs a call whose only argument is the handle, e.g. ZOdudUdDatabaseOpen(9), and answers 1.
std::int32_t log_database_call(const char* function, std::uint32_t database) {
  return log_and_succeed(call_line(function, {std::to_string(database)}));
}

}  // namespace

extern "C" {

std::int32_t ORVEXQT5_CALL ZOdudUdInitialize(const char* title) {
  // The scripted answer is read before logging so the line carries it, e.g.
  // ZOdudUdInitialize("Demo") -> 1 when ORVEX_INIT_RESULT is unset.
  std::int32_t result = orvex::recording::init_result();
  // A null title counts as length 0, so strlen never sees it.
  std::int32_t length = title ? static_cast<std::int32_t>(std::strlen(title)) : 0;
  log_call(with_result(call_line(__func__, {orvex::quoted_text(title, length)}),
                       result));
  return result;
}

// Calls with nothing to answer log only their name and arguments, with no arrow.
void ORVEXQT5_CALL ZOdudUdShutdown() { log_call(call_line(__func__)); }

void ORVEXQT5_CALL ZOdudUdSetDebugVisible(std::int32_t visible) {
  log_call(call_line(__func__, {std::to_string(visible)}));
}

void ORVEXQT5_CALL ZOdudUdEnsureDefaultMenu() {
  log_call(call_line(__func__));
}

void ORVEXQT5_CALL ZOdudUdShowWindow() { log_call(call_line(__func__)); }

void ORVEXQT5_CALL ZOdudUdProcessEvents() {
  log_call(call_line(__func__));
}

std::int32_t ORVEXQT5_CALL ZOdudUdShutdownRequested() {
  // Counted before the answer, so the count matches this ask's position in the run.
  ++shutdown_requests_asked;
  std::int32_t result = orvex::test_knobs::closed_at_test(shutdown_requests_asked) ? 1 : 0;
  log_call(with_result(call_line(__func__), result));
  return result;
}

std::uint32_t ORVEXQT5_CALL ZOdudUdSessionCreate(std::int32_t reserved) {
  // The reserved argument is only logged; the answer is always SESSION_HANDLE, e.g.
  // ZOdudUdSessionCreate(0) -> 7.
  log_call(with_result(call_line(__func__, {std::to_string(reserved)}),
                       SESSION_HANDLE));
  return SESSION_HANDLE;
}

std::uint32_t ORVEXQT5_CALL ZOdudUdDatabaseCreate(std::int32_t reserved) {
  log_call(with_result(call_line(__func__, {std::to_string(reserved)}),
                       DATABASE_HANDLE));
  return DATABASE_HANDLE;
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetSession(std::uint32_t database,
                                                     std::uint32_t session) {
  // Logs database first, then session, e.g. ZOdudUdDatabaseSetSession(9, 7); swapped handles show
  // as (7, 9).
  return log_and_succeed(call_line(
      __func__, {std::to_string(database), std::to_string(session)}));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetPath(std::uint32_t database,
                                                  const char* text,
                                                  std::int32_t length) {
  // The suffix tells whether the path and the database name share memory, e.g.
  // ZOdudUdDatabaseSetPath(9, ".", 1) followed by DATA.
  return log_and_succeed(
      orvex::text_call(__func__, database, text, length) +
      (followed_by_data(text, length) ? " followed by DATA"
                                      : " not followed by DATA"));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetDatabaseName(
    std::uint32_t database, const char* text, std::int32_t length) {
  return log_and_succeed(orvex::text_call(__func__, database, text, length));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetUserName(std::uint32_t database,
                                                      const char* text,
                                                      std::int32_t length) {
  return log_and_succeed(orvex::text_call(__func__, database, text, length));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetPassword(std::uint32_t database,
                                                      const char* text,
                                                      std::int32_t length) {
  // The password is logged only as its byte count, such as <9 bytes>, never as its text.
  return log_and_succeed(
      orvex::password_call(__func__, database, text, length));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetAlias(std::uint32_t database,
                                                   const char* text,
                                                   std::int32_t length) {
  return log_and_succeed(orvex::text_call(__func__, database, text, length));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseOpen(std::uint32_t database) {
  // Open, commit and close keep no state here, so calls out of order are logged and still answer
  // 1.
  return log_database_call(__func__, database);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseCommit(std::uint32_t database) {
  return log_database_call(__func__, database);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseClose(std::uint32_t database) {
  return log_database_call(__func__, database);
}

void ORVEXQT5_CALL ZOdudUdMarkProgramFinished() {
  log_call(call_line(__func__));
}

std::int32_t ORVEXQT5_CALL ZOdudUdExec() {
  // No event loop runs: the scripted result, 0 unless ORVEX_EXEC_RESULT sets one, comes back at
  // once.
  std::int32_t result = orvex::recording::exec_result();
  log_call(with_result(call_line(__func__), result));
  return result;
}

}  // extern "C"

ORVEXQT5_KEEP_EVERY_CALL
