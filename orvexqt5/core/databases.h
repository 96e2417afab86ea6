// The sessions and databases a library with a window owns, named by
// handles, and what each database call does, in words for the user.
//
// Invariants:
//  1. Handles count up from 1 for sessions and for databases separately;
//     0 is never a handle and no handle is reused.
//  2. An open database has a transaction running until commit or close;
//     closing without commit rolls the transaction back.
//  3. Opening records the opening in the file (one row of session_log), so
//     a commit leaves a complete SQLite database.
//  4. A file that the opening created holds no database until a commit
//     succeeds; if its connection ends before that (the schema could not be
//     written, say on a full disk), the file is removed again. A file that
//     existed before is never removed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "database_file.h"

namespace orvex {

enum class DatabaseText { Path, DatabaseName, UserName, Password, Alias };

// What a call did, in words for the user; `ok` false when it failed.
struct Outcome {
  bool ok;
  std::string message;
};

class Databases {
 public:
  explicit Databases(DatabaseFileMaker make_file) : make_file_(make_file) {}
  Databases(const Databases&) = delete;
  Databases& operator=(const Databases&) = delete;
  ~Databases();

  std::uint32_t create_session();
  std::uint32_t create_database();

  Outcome set_session(std::uint32_t database, std::uint32_t session);
  // Keeps the bytes as given; they are read as a file name only when
  // opening.
  Outcome set_text(std::uint32_t database, DatabaseText which,
                   std::string bytes);

  // Opens (creating if needed) the SQLite file named by the database name
  // in the directory named by the path, and starts a transaction.
  Outcome open(std::uint32_t database);
  Outcome commit(std::uint32_t database);
  Outcome close(std::uint32_t database);

 private:
  struct Database {
    std::uint32_t session = 0;
    std::string path;
    std::string database_name;
    std::string user_name;
    std::string password;
    std::string alias;
    std::unique_ptr<DatabaseFile> file;  // set while open
    bool in_transaction = false;
    bool created_uncommitted = false;  // see invariant 4
  };

  Database* find(std::uint32_t handle);
  // The field that keeps text `which`. A switch without a default, so that
  // -Wswitch names a text added to DatabaseText and given no field here.
  static std::string& text_field(Database& database, DatabaseText which);
  // Ends the connection; removes a file it created and never committed.
  static void end_connection(Database& database);
  // The name the user knows the database by: its alias, else its file.
  static std::string label(const Database& database);
  static std::string file_path(const Database& database);

  DatabaseFileMaker make_file_;
  std::uint32_t sessions_created_ = 0;
  std::map<std::uint32_t, Database> databases_;
};

}  // namespace orvex
