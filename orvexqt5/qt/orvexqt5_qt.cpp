// The twenty orvexqt5 functions on Qt: each writes its call to the debug
// pane and hands the work to the Library. Called before ZOdudUdInitialize
// or after ZOdudUdShutdown they do nothing and return 0.
#include <cstdint>
#include <memory>

#include "library.h"
#include "orvexqt5_api.h"

namespace {

using orvex_qt::DatabaseText;
using orvex_qt::Library;
using orvex_qt::Outcome;

// Set by ZOdudUdInitialize and reset by ZOdudUdShutdown; each entry point checks it first and
// returns early while it is null.
std::unique_ptr<Library> library;

// A null address or a non-positive length gives an empty array; otherwise exactly length bytes are
// copied, so the text need not end in a null byte.
QByteArray bytes_at(const char* address, std::int32_t length) {
  if (address == nullptr || length <= 0) return {};
  return QByteArray(address, length);
}

// Needs library to be set; every caller checks it before calling.
void log_call(const QString& call) { library->window().log(call); }

// "function(arguments)"; each function passes its own name, __func__.
QString call_text(const char* function, const QString& arguments = {}) {
  // call_text("ZOdudUdDatabaseOpen", "2") gives ZOdudUdDatabaseOpen(2).
  return QStringLiteral("%1(%2)").arg(QLatin1String(function), arguments);
}

QString with_result(const QString& call, std::int64_t result) {
  // Appends the returned value: ZOdudUdSessionCreate(0) with result 1 becomes
  // ZOdudUdSessionCreate(0) -> 1.
  return QStringLiteral("%1 -> %2").arg(call).arg(result);
}

// Logs the call, then what it did: a failure to the status bar, a change of
// a database's state to the middle of the window.
std::int32_t finish_call(const QString& call, const Outcome& outcome) {
  // The call line goes to the pane before the outcome, so the log reads as a call followed by its
  // effect.
  log_call(call);
  if (!outcome.ok) {
    library->window().report_error(outcome.message);
  } else if (!outcome.message.isEmpty()) {
    library->window().log(outcome.message);
    library->window().show_state(outcome.message);
  }
  // Returns 1 for success and 0 for failure, whatever the message says.
  return outcome.ok ? 1 : 0;
}

// The password is shown by its length only.
std::int32_t set_text(const char* function, std::uint32_t database,
                      DatabaseText which, const char* address,
                      std::int32_t length) {
  // The check sits here because the five setters call straight in without one of their own.
  if (!library) return 0;
  QByteArray bytes = bytes_at(address, length);
  // Other texts are shown in quotes, read as local 8-bit text; a five-byte password appears as <5
  // bytes>.
  QString shown = which == DatabaseText::Password
                      ? QStringLiteral("<%1 bytes>").arg(bytes.size())
                      : QLatin1Char('"') + QString::fromLocal8Bit(bytes) +
                            QLatin1Char('"');
  QString call = call_text(
      function, QStringLiteral("%1, %2").arg(QString::number(database), shown));
  return finish_call(call,
                     library->databases().set_text(database, which, bytes));
}

QString database_call(const char* function, std::uint32_t database) {
  return call_text(function, QString::number(database));
}

}  // namespace

extern "C" {

std::int32_t ORVEXQT5_CALL ZOdudUdInitialize(const char* title) {
  // A second initialize keeps the existing library and returns 1 without logging anything.
  if (library) return 1;
  // A null title is treated as an empty one.
  QString shown = QString::fromLocal8Bit(title ? title : "");
  library = Library::start(shown);
  if (!library) return 0;
  // The call is logged only after Library::start succeeds, because log_call writes into the
  // window.
  log_call(with_result(call_text(__func__, QStringLiteral("\"%1\"").arg(shown)), 1));
  return 1;
}

void ORVEXQT5_CALL ZOdudUdShutdown() {
  if (!library) return;
  log_call(call_text(__func__));
  // Destroying the library writes its report and takes down the window; after this, every entry
  // point returns 0 or nothing.
  library.reset();
}

void ORVEXQT5_CALL ZOdudUdSetDebugVisible(std::int32_t visible) {
  if (!library) return;
  log_call(call_text(__func__, QString::number(visible)));
  // Any non-zero value shows the pane.
  library->window().set_debug_visible(visible != 0);
}

void ORVEXQT5_CALL ZOdudUdEnsureDefaultMenu() {
  if (!library) return;
  log_call(call_text(__func__));
  library->window().ensure_default_menu();
}

void ORVEXQT5_CALL ZOdudUdShowWindow() {
  if (!library) return;
  log_call(call_text(__func__));
  library->window().show();
}

void ORVEXQT5_CALL ZOdudUdProcessEvents() {
  if (!library) return;
  log_call(call_text(__func__));
  library->process_events();
}

std::int32_t ORVEXQT5_CALL ZOdudUdShutdownRequested() {
  if (!library) return 0;
  // Callers poll this; it stays 1 once the window has been closed.
  std::int32_t requested = library->window().close_requested() ? 1 : 0;
  log_call(with_result(call_text(__func__), requested));
  return requested;
}

std::uint32_t ORVEXQT5_CALL ZOdudUdSessionCreate(std::int32_t reserved) {
  if (!library) return 0;
  std::uint32_t session = library->databases().create_session();
  log_call(with_result(call_text(__func__, QString::number(reserved)),
                       session));
  return session;
}

std::uint32_t ORVEXQT5_CALL ZOdudUdDatabaseCreate(std::int32_t reserved) {
  if (!library) return 0;
  // Creating a database cannot fail, so the handle is logged and returned unchanged.
  std::uint32_t database = library->databases().create_database();
  log_call(with_result(call_text(__func__, QString::number(reserved)),
                       database));
  return database;
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetSession(std::uint32_t database,
                                                     std::uint32_t session) {
  if (!library) return 0;
  return finish_call(
      call_text(__func__, QStringLiteral("%1, %2").arg(database).arg(session)),
      library->databases().set_session(database, session));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetPath(std::uint32_t database,
                                                  const char* text,
                                                  std::int32_t length) {
  // __func__ passes each setter's own name into its log line.
  return set_text(__func__, database, DatabaseText::Path, text,
                  length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetDatabaseName(
    std::uint32_t database, const char* text, std::int32_t length) {
  return set_text(__func__, database,
                  DatabaseText::DatabaseName, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetUserName(std::uint32_t database,
                                                      const char* text,
                                                      std::int32_t length) {
  return set_text(__func__, database,
                  DatabaseText::UserName, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetPassword(std::uint32_t database,
                                                      const char* text,
                                                      std::int32_t length) {
  return set_text(__func__, database,
                  DatabaseText::Password, text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseSetAlias(std::uint32_t database,
                                                   const char* text,
                                                   std::int32_t length) {
  return set_text(__func__, database, DatabaseText::Alias,
                  text, length);
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseOpen(std::uint32_t database) {
  if (!library) return 0;
  // Open, commit and close share one pattern: a log line with the handle, then the Outcome turned
  // into 1 or 0.
  return finish_call(database_call(__func__, database),
                     library->databases().open(database));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseCommit(std::uint32_t database) {
  if (!library) return 0;
  return finish_call(database_call(__func__, database),
                     library->databases().commit(database));
}

std::int32_t ORVEXQT5_CALL ZOdudUdDatabaseClose(std::uint32_t database) {
  if (!library) return 0;
  return finish_call(database_call(__func__, database),
                     library->databases().close(database));
}

void ORVEXQT5_CALL ZOdudUdMarkProgramFinished() {
  if (!library) return;
  log_call(call_text(__func__));
  // Only the status bar changes; the window and its databases stay as they are.
  library->window().show_status(
      QStringLiteral("Program finished - close the window to exit"));
}

std::int32_t ORVEXQT5_CALL ZOdudUdExec() {
  if (!library) return 0;
  log_call(call_text(__func__));
  // Blocks until the window closes; the exit code is then logged as a second line.
  std::int32_t exit_code = library->exec();
  log_call(with_result(call_text(__func__), exit_code));
  return exit_code;
}

}  // extern "C"
