// Gives a database a known password through the orvexqt5 API and takes it
// through open, commit and close, so that a test can search everything the
// library leaves behind for the password's bytes (password_test.cpp). Its
// alias, which the library names the database by, is set too.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "orvexqt5_api.h"

namespace {

// Both also in password_test.cpp.
const char* const PASSWORD = "Pw-S3cret-XYZZY";
const char* const ALIAS = "probe alias";

std::int32_t length_of(const char* text) {
  return static_cast<std::int32_t>(std::strlen(text));
}

}  // namespace

int main() {
  if (ZOdudUdInitialize("password probe") == 0) return 1;
  std::uint32_t session = ZOdudUdSessionCreate(0);
  std::uint32_t database = ZOdudUdDatabaseCreate(0);
  ZOdudUdDatabaseSetSession(database, session);
  ZOdudUdDatabaseSetPath(database, ".", 1);
  ZOdudUdDatabaseSetDatabaseName(database, "DATA", 4);
  ZOdudUdDatabaseSetUserName(database, "probe", 5);
  ZOdudUdDatabaseSetPassword(database, PASSWORD, length_of(PASSWORD));
  ZOdudUdDatabaseSetAlias(database, ALIAS, length_of(ALIAS));
  ZOdudUdDatabaseOpen(database);
  ZOdudUdDatabaseCommit(database);
  ZOdudUdDatabaseClose(database);
  ZOdudUdShutdown();
  // Ends at once, as gui_db_app does, without exit handlers: Qt's offscreen
  // platform keeps its screen objects until the process ends, which a leak
  // checker at exit would report.
  std::_Exit(0);
}
