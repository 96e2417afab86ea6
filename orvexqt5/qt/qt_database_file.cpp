// The Qt library's DatabaseFile (database_file.h): a connection of Qt SQL's
// SQLite driver, under a connection name of its own.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "database_file.h"

namespace orvex::qt {

namespace {

// SQLite's own message: the driver's text adds words of Qt's.
std::string error_text(const QSqlError& error) {
  return error.databaseText().toLocal8Bit().toStdString();
}

class QtDatabaseFile final : public orvex::DatabaseFile {
 public:
  explicit QtDatabaseFile(const std::string& name)
      : name_(QString::fromLocal8Bit(name.data(), static_cast<int>(name.size()))),
        connection_(QStringLiteral("orvexqt5-database-%1").arg(++files_made)) {}
  ~QtDatabaseFile() override { close(); }

  bool exists() const override { return QFile::exists(name_); }

  std::string open() override {
    QSqlDatabase sql =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    added_ = true;
    sql.setDatabaseName(name_);
    return sql.open() ? std::string() : error_text(sql.lastError());
  }

  std::string execute(const char* statement) override {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (query.exec(QString::fromLatin1(statement))) return {};
    return error_text(query.lastError());
  }

  // Closing a connection with its transaction still running rolls it back.
  void close() override {
    if (!added_) return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    added_ = false;
  }

  void remove() override { QFile::remove(name_); }

 private:
  static inline int files_made = 0;
  QString name_;
  QString connection_;
  bool added_ = false;
};

}  // namespace

}  // namespace orvex::qt

std::unique_ptr<orvex::DatabaseFile> orvex::new_database_file(
    const std::string& name) {
  return std::make_unique<orvex::qt::QtDatabaseFile>(name);
}
