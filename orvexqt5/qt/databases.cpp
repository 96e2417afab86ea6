/*
 * Keeps a table of SQLite databases keyed by handle and drives each one through Qt SQL. set_text
 * and set_session fill in a record; open adds a named connection, opens the file and leaves a
 * transaction running; commit ends that transaction; close rolls back any transaction still
 * running and removes the connection. Every public call looks the handle up through find and
 * answers with an Outcome whose message is built from label. The record's is_open and
 * in_transaction flags decide which calls may follow: commit needs in_transaction, close needs
 * is_open, and open refuses a database that is already open.
 */
#include "databases.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace orvex_qt {

namespace {

// SQLite writes a new file only once something is stored in it, so each
// opening is recorded; the file is then a complete database at commit.
constexpr const char* RECORD_OPENING[] = {
    "CREATE TABLE IF NOT EXISTS session_log(opened_at TEXT NOT NULL)",
    "INSERT INTO session_log(opened_at) VALUES (datetime('now'))",
};

// set_session and set_text succeed with an empty message, so they carry no state change to show.
Outcome done(const QString& message) { return {true, message}; }
Outcome failed(const QString& message) { return {false, message}; }

Outcome no_such_database(std::uint32_t handle) {
  return failed(QStringLiteral("there is no database %1").arg(handle));
}

// Opens the connection and starts the transaction that records the
// opening; returns the error text, empty on success. Leaves the connection
// closed on failure.
QString start_connection(const QString& connection, const QString& file,
                         const QByteArray& user_name,
                         const QByteArray& password) {
  // The driver is registered under the database's own connection name, so several databases can be
  // open at once; if this function fails, the caller removes that name again.
  QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                               connection);
  sql.setDatabaseName(file);
  sql.setUserName(QString::fromLocal8Bit(user_name));
  sql.setPassword(QString::fromLocal8Bit(password));
  // A failed open returns before any transaction begins, so there is nothing to roll back.
  if (!sql.open()) return sql.lastError().text();
  QString error;
  if (!sql.transaction()) {
    error = sql.lastError().text();
  } else {
    QSqlQuery query(sql);
    // The statements run in order inside the transaction, because the table must exist before the
    // insert; the first failure rolls back and stops the loop.
    for (const char* statement : RECORD_OPENING) {
      if (!query.exec(QString::fromLatin1(statement))) {
        error = query.lastError().text();
        sql.rollback();
        break;
      }
    }
  }
  // Only the error path closes here; on success the connection stays open with its transaction
  // running, for commit or close to end.
  if (!error.isEmpty()) sql.close();
  return error;
}

}  // namespace

// Each database still open goes through close, which rolls back an uncommitted transaction and
// removes its connection; the returned Outcome is ignored.
Databases::~Databases() {
  for (auto& [handle, database] : databases_) {
    if (database.is_open) close(handle);
  }
}

// The count is incremented before it is returned, so the first session is 1 and set_session
// accepts exactly 1 through sessions_created_.
std::uint32_t Databases::create_session() { return ++sessions_created_; }

std::uint32_t Databases::create_database() {
  // The handle is the map's size plus one: after databases 1 and 2 the next is 3. Entries are
  // never erased here, so the size always equals the last handle given.
  auto handle = static_cast<std::uint32_t>(databases_.size() + 1);
  databases_[handle].connection =
      QStringLiteral("orvexqt5-database-%1").arg(handle);
  return handle;
}

Outcome Databases::set_session(std::uint32_t handle, std::uint32_t session) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  // Session 0 is refused, as is any number above those created: with three sessions created, 3 is
  // accepted and 4 is not.
  if (session == 0 || session > sessions_created_) {
    return failed(QStringLiteral("there is no session %1").arg(session));
  }
  database->session = session;
  return done({});
}

Outcome Databases::set_text(std::uint32_t handle, DatabaseText which,
                            const QByteArray& bytes) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  switch (which) {
    case DatabaseText::Path: database->path = bytes; break;
    case DatabaseText::DatabaseName: database->database_name = bytes; break;
    case DatabaseText::UserName: database->user_name = bytes; break;
    case DatabaseText::Password: database->password = bytes; break;
    case DatabaseText::Alias: database->alias = bytes; break;
  }
  return done({});
}

Outcome Databases::open(std::uint32_t handle) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  if (database->is_open) return failed(label(*database) + " is already open");
  // Only the name is required; with an empty path, file_path resolves the name against QDir's
  // default, the current directory.
  if (database->database_name.isEmpty()) {
    return failed(QStringLiteral("database %1 has no name").arg(handle));
  }
  QString error = start_connection(database->connection, file_path(*database),
                                   database->user_name, database->password);
  if (!error.isEmpty()) {
    // start_connection has already closed the connection on failure, so removing the name here
    // lets a later open add it again under the same name.
    QSqlDatabase::removeDatabase(database->connection);
    return failed(QStringLiteral("cannot open %1: %2")
                      .arg(label(*database), error));
  }
  database->is_open = true;
  // in_transaction is set together with is_open because start_connection left its recording
  // transaction running.
  database->in_transaction = true;
  return done(label(*database) + " open");
}

Outcome Databases::commit(std::uint32_t handle) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  if (!database->in_transaction) {
    return failed(label(*database) + " has no transaction to commit");
  }
  // The false argument looks up the existing connection without trying to open it again.
  QSqlDatabase sql = QSqlDatabase::database(database->connection, false);
  if (!sql.commit()) {
    return failed(QStringLiteral("cannot commit %1: %2")
                      .arg(label(*database), sql.lastError().text()));
  }
  // is_open stays true after a commit; a second commit is refused because no new transaction is
  // started.
  database->in_transaction = false;
  return done(label(*database) + " committed");
}

Outcome Databases::close(std::uint32_t handle) {
  Database* database = find(handle);
  if (database == nullptr) return no_such_database(handle);
  if (!database->is_open) return failed(label(*database) + " is not open");
  // Saved before the flags are cleared, so the message can say whether uncommitted work was rolled
  // back.
  bool dropped_changes = database->in_transaction;
  {
    // The QSqlDatabase copy lives only in this block, so it is gone before removeDatabase, which
    // warns while a copy of the connection is still in use.
    QSqlDatabase sql = QSqlDatabase::database(database->connection, false);
    if (dropped_changes) sql.rollback();
    sql.close();
  }
  QSqlDatabase::removeDatabase(database->connection);
  database->is_open = false;
  database->in_transaction = false;
  return done(label(*database) +
              (dropped_changes ? " closed, uncommitted changes dropped"
                               : " closed"));
}

Databases::Database* Databases::find(std::uint32_t handle) {
  auto found = databases_.find(handle);
  // Returns a pointer into the map; std::map keeps it valid while other entries are added.
  return found == databases_.end() ? nullptr : &found->second;
}

QString Databases::label(const Database& database) {
  // With alias "main" the label is main; without an alias, path "data" and name "a.db" give
  // data/a.db.
  return database.alias.isEmpty() ? file_path(database)
                                  : QString::fromLocal8Bit(database.alias);
}

QString Databases::file_path(const Database& database) {
  return QDir(QString::fromLocal8Bit(database.path))
      .filePath(QString::fromLocal8Bit(database.database_name));
}

}  // namespace orvex_qt
