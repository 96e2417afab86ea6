// The twenty orvexqt5 functions of the builds with a window (qt/, win32/):
// each writes its call to the debug pane (call_format.h) and hands the work
// to the window or the databases of the Library. Called before
// ZOdudUdInitialize or after ZOdudUdShutdown they do nothing and return 0.
#include <cstdint>
#include <memory>
#include <string>

#include "call_format.h"
#include "library.h"
#include "orvexqt5_api.h"
#include "window_content.h"

namespace {

using orvex::call_line;
using orvex::DatabaseText;
using orvex::Library;
using orvex::with_result;

// The one Library of the process; null before ZOdudUdInitialize succeeds and again after
// ZOdudUdShutdown, which is what each exported function tests first.
std::unique_ptr<Library> library;

// Requires a live library; every caller has checked `library` just before.
void log_call(const std::string& line) { library->gui().log(line); }

// A null address or a length of 0 or less gives an empty text and nothing is read; otherwise
// exactly `length` bytes are copied, zero bytes included.
std::string bytes_at(const char* address, std::int32_t length) {
  if (address == nullptr || length <= 0) return {};
  return std::string(address, static_cast<std::size_t>(length));
}

// Shared by the five text setters: stores the bytes, then lets finish_call log `call` and the
// outcome and turn it into 1 or 0. Callers build `call` from the raw address and length, so a null
// address still shows as null in the log although an empty text is stored.
std::int32_t set_text(const std::string& call, std::uint32_t database,
                      DatabaseText which, const char* address,
                      std::int32_t length) {
  return library->finish_call(
      call, library->databases().set_text(database, which,
                                          bytes_at(address, length)));
}

}  // namespace

extern "C" {

std::int32_t ORVEXQT5_CALL ZOdudUdInitialize(const char* title) {
  // A second call keeps the first window and its title, logs nothing and still reports success.
  if (library) return 1;
  // A null title gives an untitled window; the log line then shows null, since quoted_text is
  // given the raw pointer.
  std::string shown = title != nullptr ? title : "";
  library = Library::start(shown);
  if (!library) return 0;
  // Logged only now, because log_call needs the library just made; the result is written as 1 to
  // match what is returned.
  log_call(with_result(
      call_line(__func__, {orvex::quoted_text(
                              title, static_cast<std::int32_t>(shown.size()))}),
      1));
  return 1;
}

void ORVEXQT5_CALL ZOdudUdShutdown() {
  if (!library) return;
  // Logged before the reset so the line reaches the debug pane and the report the Library writes
  // as it is destroyed.
  log_call(call_line(__func__));
  // Destroys the Library: report first, then the databases (open connections closed), then the
  // window.
  library.reset();
}

void ORVEXQT5_CALL ZOdudUdSetDebugVisible(std::int32_t visible) {
  if (!library) return;
  log_call(call_line(__func__, {std::to_string(visible)}));
  library->gui().set_debug_visible(visible != 0);
}

void ORVEXQT5_CALL ZOdudUdEnsureDefaultMenu() {
  if (!library) return;
  log_call(call_line(__func__));
  library->gui().ensure_default_menu();
}

void ORVEXQT5_CALL ZOdudUdShowWindow() {
  if (!library) return;
  log_call(call_line(__func__));
  library->gui().show();
}

void ORVEXQT5_CALL ZOdudUdProcessEvents() {
  if (!library) return;
  log_call(call_line(__func__));
  library->gui().process_events();
}

std::int32_t ORVEXQT5_CALL ZOdudUdShutdownRequested() {
  if (!library) return 0;
  // Asked before logging, so each poll counts toward ORVEX_CLOSE_AT_TEST, and every poll, yes or
  // no, leaves a line.
  std::int32_t requested = library->shutdown_requested() ? 1 : 0;
  log_call(with_result(call_line(__func__), requested));
  return requested;
}

std::uint32_t ORVEXQT5_CALL ZOdudUdSessionCreate(std::int32_t reserved) {
  if (!library) return 0;
  std::uint32_t session = library->databases().create_session();
  log_call(with_result(call_line(__func__, {std::to_string(reserved)}),
                       session));
  return session;
}

std::uint32_t ORVEXQT5_CALL ZOdudUdDatabaseCreate(std::int32_t reserved) {
  if (!library) return 0;
  std::uint32_t database = library->databases().create_database();
  log_call(with_result(call_line(__func__, {std::to_string(reserved)}),
                       database));
  return database;
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetSession(std::uint32_t database,
                                                     std::uint32_t session) {
  if (!library) return 0;
  // finish_call logs the call line first, then the outcome's message on a line of its own.
  return library->finish_call(
      call_line(__func__, {std::to_string(database), std::to_string(session)}),
      library->databases().set_session(database, session));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetPath(std::uint32_t database,
                                                  const char* text,
                                                  std::int32_t length) {
  if (!library) return 0;
  return set_text(orvex::text_call(__func__, database, text, length), database,
                  DatabaseText::Path, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetDatabaseName(
    std::uint32_t database, const char* text, std::int32_t length) {
  if (!library) return 0;
  return set_text(orvex::text_call(__func__, database, text, length), database,
                  DatabaseText::DatabaseName, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetUserName(std::uint32_t database,
                                                      const char* text,
                                                      std::int32_t length) {
  if (!library) return 0;
  return set_text(orvex::text_call(__func__, database, text, length), database,
                  DatabaseText::UserName, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetPassword(std::uint32_t database,
                                                      const char* text,
                                                      std::int32_t length) {
  if (!library) return 0;
  // password_call writes only the length, so the password's bytes never reach the pane or the
  // report; the bytes are still stored.
  return set_text(orvex::password_call(__func__, database, text, length),
                  database, DatabaseText::Password, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetAlias(std::uint32_t database,
                                                   const char* text,
                                                   std::int32_t length) {
  if (!library) return 0;
  return set_text(orvex::text_call(__func__, database, text, length), database,
                  DatabaseText::Alias, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseOpen(std::uint32_t database) {
  if (!library) return 0;
  // On success the message, such as "./DATA open", also replaces the text in the middle of the
  // window.
  return library->finish_call(call_line(__func__, {std::to_string(database)}),
                              library->databases().open(database));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseCommit(std::uint32_t database) {
  if (!library) return 0;
  return library->finish_call(call_line(__func__, {std::to_string(database)}),
                              library->databases().commit(database));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseClose(std::uint32_t database) {
  if (!library) return 0;
  return library->finish_call(call_line(__func__, {std::to_string(database)}),
                              library->databases().close(database));
}

void ORVEXQT5_CALL ZOdudUdMarkProgramFinished() {
  if (!library) return;
  log_call(call_line(__func__));
  library->mark_program_finished();
}

std::int32_t ORVEXQT5_CALL ZOdudUdExec() {
  if (!library) return 0;
  // Logged before the loop so the line is in the pane while the loop runs; the second line, with
  // the exit code, follows once the window has closed.
  log_call(call_line(__func__));
  std::int32_t exit_code = library->exec();
  log_call(with_result(call_line(__func__), exit_code));
  return exit_code;
}

}  // extern "C"

// Expands to the table of every call's address; it must come after all twenty definitions above.
ORVEXQT5_KEEP_EVERY_CALL
