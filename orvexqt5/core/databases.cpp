/*
 * Keeps each database's settings in a map from handle to Database and drives its DatabaseFile
 * through open, commit and close. open makes the file through the maker given at construction,
 * notes whether it existed, opens it and records the opening inside a transaction left running;
 * commit ends that transaction. close and the destructor both go through end_connection, which
 * closes the file and removes it when the opening created it and no commit followed. Failures come
 * back as an Outcome with words for the user.
 */
#include "databases.h"

#include <cstdlib>
#include <utility>

namespace orvex {

namespace {

// SQLite writes a new file only once something is stored in it, so each
// opening is recorded; the file is then a complete database at commit.
constexpr const char* RECORD_OPENING[] = {
    "BEGIN",
    "CREATE TABLE IF NOT EXISTS session_log(opened_at TEXT NOT NULL)",
    "INSERT INTO session_log(opened_at) VALUES (datetime('now'))",
};

Outcome done(std::string message) { return {true, std::move(message)}; }
Outcome failed(std::string message) { return {false, std::move(message)}; }

Outcome no_such_database(std::uint32_t handle) {
  return failed("there is no database " + std::to_string(handle));
}

// Runs the statements that record the opening; returns the first error.
std::string record_opening(DatabaseFile& file) {
  // Stops at the first failing statement; open then ends the connection, which rolls back what
  // BEGIN started.
  for (const char* statement : RECORD_OPENING) {
    std::string error = file.execute(statement);
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace

// Ends every connection still open, so a file created and never committed is removed here too.
Databases::~Databases() {
  for (auto& [handle, database] : databases_) {
    if (database.file) end_connection(database);
  }
}

// Pre-increment, so the first session is 1 and 0 stays free to mean none.
std::uint32_t Databases::create_session() { return ++sessions_created_; }

std::uint32_t Databases::create_database() {
  // Entries are never erased, so size()+1 is a fresh handle: with two databases made, the next is
  // 3.
  auto handle = static_cast<std::uint32_t>(databases_.size() + 1);
  // operator[] inserts a Database with default fields.
  databases_[handle];
  return handle;
}

Outcome Databases::set_session(std::uint32_t handle, std::uint32_t session) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  // Valid sessions are exactly 1 up to the number created so far.
  if (session == 0 || session > sessions_created_) {
    return failed("there is no session " + std::to_string(session));
  }
  database->session = session;
  return done({});
}

Outcome Databases::set_text(std::uint32_t handle, DatabaseText which,
                            std::string bytes) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  text_field(*database, which) = std::move(bytes);
  return done({});
}

std::string& Databases::text_field(Database& database, DatabaseText which) {
  switch (which) {
    case DatabaseText::Path: return database.path;
    case DatabaseText::DatabaseName: return database.database_name;
    case DatabaseText::UserName: return database.user_name;
    case DatabaseText::Password: return database.password;
    case DatabaseText::Alias: return database.alias;
  }
  std::abort();  // `which` is none of the enumerators
}

Outcome Databases::open(std::uint32_t handle) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  if (database->file) return failed(label(*database) + " is already open");
  if (database->database_name.empty()) {
    return failed("database " + std::to_string(handle) + " has no name");
  }
  database->file = make_file_(file_path(*database));
  // Must be asked before open(), which creates a missing file.
  database->created_uncommitted = !database->file->exists();
  std::string error = database->file->open();
  if (error.empty()) error = record_opening(*database->file);
  if (!error.empty()) {
    end_connection(*database);
    return failed("cannot open " + label(*database) + ": " + error);
  }
  // Set only after BEGIN and the insert succeeded.
  database->in_transaction = true;
  return done(label(*database) + " open");
}

Outcome Databases::commit(std::uint32_t handle) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  if (!database->in_transaction) {
    return failed(label(*database) + " has no transaction to commit");
  }
  std::string error = database->file->execute("COMMIT");
  // A failed COMMIT leaves in_transaction set, so commit or close may still follow.
  if (!error.empty()) {
    return failed("cannot commit " + label(*database) + ": " + error);
  }
  database->in_transaction = false;
  // From here the file is kept even if the connection ends; the file stays open with no
  // transaction, so a second commit fails.
  database->created_uncommitted = false;
  return done(label(*database) + " committed");
}

Outcome Databases::close(std::uint32_t handle) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  if (!database->file) return failed(label(*database) + " is not open");
  // Read before end_connection clears it.
  bool dropped_changes = database->in_transaction;
  end_connection(*database);
  return done(label(*database) +
              (dropped_changes ? " closed, uncommitted changes dropped"
                               : " closed"));
}

void Databases::end_connection(Database& database) {
  // Closing comes first because remove() requires a closed file.
  database.file->close();
  if (database.created_uncommitted) database.file->remove();
  database.file.reset();
  database.in_transaction = false;
  database.created_uncommitted = false;
}

Databases::Database* Databases::find(std::uint32_t handle) {
  auto found = databases_.find(handle);
  return found == databases_.end() ? nullptr : &found->second;
}

std::string Databases::label(const Database& database) {
  return database.alias.empty() ? file_path(database) : database.alias;
}

// The database name inside the folder the path names: "." and "DATA"
// make "./DATA".
std::string Databases::file_path(const Database& database) {
  const std::string& folder = database.path;
  if (folder.empty()) return database.database_name;
  if (folder.back() == '/') return folder + database.database_name;
  return folder + "/" + database.database_name;
}

}  // namespace orvex
