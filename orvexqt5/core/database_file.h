// One SQLite database file and a connection to it, as Databases
// (databases.h) drives it. Each build with a window brings its own: Qt SQL
// in qt/, the SQLite C API in win32/.
//
// Invariants:
//  1. The name is the program's bytes, read in the system's local 8-bit
//     encoding, as the window shows them.
//  2. Error texts are SQLite's own (sqlite3_errmsg), so every build shows
//     the same words for the same fault.
//  3. close() may be called in any state, also after a failed open(), and
//     rolls back a transaction still running.
#pragma once

#include <memory>
#include <string>

namespace orvex {

class DatabaseFile {
 public:
  virtual ~DatabaseFile() = default;

  virtual bool exists() const = 0;
  // Opens a connection, creating the file when missing; returns the error
  // text, empty on success.
  virtual std::string open() = 0;
  // Runs one SQL statement; returns the error text, empty on success.
  // REQUIRES: open.
  virtual std::string execute(const char* statement) = 0;
  virtual void close() = 0;
  // Deletes the file. REQUIRES: closed.
  virtual void remove() = 0;
};

// Makes a DatabaseFile for the file `name`, not yet opened.
using DatabaseFileMaker = std::unique_ptr<DatabaseFile> (*)(const std::string& name);

// The build's own DatabaseFileMaker.
std::unique_ptr<DatabaseFile> new_database_file(const std::string& name);

}  // namespace orvex
