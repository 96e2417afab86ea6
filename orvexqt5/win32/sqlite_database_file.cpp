// The Win32 library's DatabaseFile (database_file.h): SQLite's C API,
// compiled into the DLL. The file name arrives in the system's code page
// and goes to SQLite as UTF-8, which is what SQLite reads names as.
#include <windows.h>

#include <memory>

#include "database_file.h"
#include "sqlite3.h"

namespace orvex_win32 {

namespace {

// `text` converted from code page `from` to code page `to`, through UTF-16.
std::string recoded(const std::string& text, UINT from, UINT to) {
  int wide_length = MultiByteToWideChar(from, 0, text.data(),
                                        static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), wide_length);
  int length = WideCharToMultiByte(to, 0, wide.data(), wide_length, nullptr, 0,
                                   nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wide_length, converted.data(), length,
                      nullptr, nullptr);
  return converted;
}

class SqliteDatabaseFile final : public orvex::DatabaseFile {
 public:
  explicit SqliteDatabaseFile(const std::string& name) : name_(name) {}
  ~SqliteDatabaseFile() override { close(); }

  bool exists() const override {
    return GetFileAttributesA(name_.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::string open() override {
    std::string utf8_name = recoded(name_, CP_ACP, CP_UTF8);
    int result = sqlite3_open_v2(utf8_name.c_str(), &connection_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
    return result == SQLITE_OK ? std::string() : error_text();
  }

  std::string execute(const char* statement) override {
    int result = sqlite3_exec(connection_, statement, nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? std::string() : error_text();
  }

  // sqlite3_close_v2 rolls back a transaction still running.
  void close() override {
    if (connection_ == nullptr) return;
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
  }

  void remove() override { DeleteFileA(name_.c_str()); }

 private:
  // SQLite's message in the system's code page, as the window shows texts.
  std::string error_text() const {
    if (connection_ == nullptr) return sqlite3_errstr(SQLITE_NOMEM);
    return recoded(sqlite3_errmsg(connection_), CP_UTF8, CP_ACP);
  }

  std::string name_;
  sqlite3* connection_ = nullptr;
};

}  // namespace

}  // namespace orvex_win32

std::unique_ptr<orvex::DatabaseFile> orvex::new_database_file(
    const std::string& name) {
  return std::make_unique<orvex_win32::SqliteDatabaseFile>(name);
}
