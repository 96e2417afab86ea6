// The sessions and databases the library owns, named by handles, and the
// SQLite connection behind each open database.
//
// Invariants:
//  1. Handles count up from 1 for sessions and for databases separately;
//     0 is never a handle and no handle is reused.
//  2. Each database has a connection name of its own, so no two databases
//     share a connection.
//  3. An open database has a transaction running until commit or close;
//     closing without commit rolls the transaction back.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>

namespace orvex_qt {

enum class DatabaseText { Path, DatabaseName, UserName, Password, Alias };

// What a call did, in words for the user; `ok` false when it failed.
struct Outcome {
  bool ok;
  QString message;
};

class Databases {
 public:
  Databases() = default;
  Databases(const Databases&) = delete;
  Databases& operator=(const Databases&) = delete;
  ~Databases();

  std::uint32_t create_session();
  std::uint32_t create_database();

  Outcome set_session(std::uint32_t database, std::uint32_t session);
  // Keeps the bytes as given; they are read as text only when opening.
  Outcome set_text(std::uint32_t database, DatabaseText which,
                   const QByteArray& bytes);

  // Opens (creating if needed) the SQLite file named by the database name
  // in the directory named by the path, and starts a transaction.
  Outcome open(std::uint32_t database);
  Outcome commit(std::uint32_t database);
  Outcome close(std::uint32_t database);

 private:
  struct Database {
    std::uint32_t session = 0;
    QByteArray path;
    QByteArray database_name;
    QByteArray user_name;
    QByteArray password;
    QByteArray alias;
    QString connection;
    bool is_open = false;
    bool in_transaction = false;
  };

  Database* find(std::uint32_t handle);
  // The name the user knows the database by: its alias, else its file.
  static QString label(const Database& database);
  static QString file_path(const Database& database);

  std::uint32_t sessions_created_ = 0;
  std::map<std::uint32_t, Database> databases_;
};

}  // namespace orvex_qt
