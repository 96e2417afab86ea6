// The Win32 library's DatabaseFile (database_file.h): SQLite's C API,
// compiled into the DLL. The file name arrives in the system's code page
// and goes to SQLite as UTF-8, which is what SQLite reads names as.
#include <windows.h>

#include <memory>

#include "database_file.h"
#include "sqlite3.h"

namespace orvex::win32 {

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

// What a name stands for: nothing yet, a file or folder on a disk, or a
// stream such as a named pipe (a FIFO under wine) or a device, which
// SQLite would open and then wait on for input that may never come.
enum class Entry { Missing, OnDisk, Stream };

// A handle without access rights opens any of them without reading or
// waiting. Where the name cannot be looked at (no right to, say), it is
// taken to be on a disk, and SQLite then says what it finds.
Entry entry_named(const std::string& name) {
  HANDLE handle = CreateFileA(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return missing ? Entry::Missing : Entry::OnDisk;
  }
  DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_DISK ? Entry::OnDisk : Entry::Stream;
}

class SqliteDatabaseFile final : public orvex::DatabaseFile {
 public:
  explicit SqliteDatabaseFile(const std::string& name) : name_(name) {}
  ~SqliteDatabaseFile() override { close(); }

  // Not GetFileAttributes: under wine it fails on a FIFO, which would then
  // count as a file this run made, and be removed when the opening fails.
  bool exists() const override {
    return entry_named(name_) != Entry::Missing;
  }

  // A stream is refused at once with SQLite's own words for it, as SQLite
  // refuses it on POSIX systems (where the Qt library opens it).
  std::string open() override {
    if (entry_named(name_) == Entry::Stream) return sqlite3_errstr(SQLITE_IOERR);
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

}  // namespace orvex::win32

std::unique_ptr<orvex::DatabaseFile> orvex::new_database_file(
    const std::string& name) {
  return std::make_unique<orvex::win32::SqliteDatabaseFile>(name);
}
