// A test program of the Windows builds, beside prolog_runtime.exe: runs
// that program with its standard output on a message-mode pipe, where each
// WriteFile call arrives as one message, one of no bytes included, and its
// standard input and error on this program's own. Each message is written
// to this program's standard output as its length in decimal, a colon, its
// bytes and a line feed; the exit code is the runtime's, or 100 when it
// could not be started. tests/transcripts/write_calls_test.cpp reads the
// records, under wine.
#include <windows.h>

#include <string>

namespace {

constexpr int NOT_STARTED = 100;

std::string runtime_beside_this_program() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/") + 1) + "prolog_runtime.exe";
}

void write_out(const std::string& bytes) {
  DWORD put = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(),
            static_cast<DWORD>(bytes.size()), &put, nullptr);
}

}  // namespace

int main() {
  const std::string pipe_name =
      "\\\\.\\pipe\\prolog_runtime_writes_" + std::to_string(GetCurrentProcessId());
  HANDLE records = CreateNamedPipeA(
      pipe_name.c_str(), PIPE_ACCESS_INBOUND,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, 65536, 0, nullptr);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE runtime_output = CreateFileA(pipe_name.c_str(), GENERIC_WRITE, 0, &inherited,
                                      OPEN_EXISTING, 0, nullptr);
  if (records == INVALID_HANDLE_VALUE || runtime_output == INVALID_HANDLE_VALUE) {
    return NOT_STARTED;
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = runtime_output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  const std::string runtime = runtime_beside_this_program();
  std::string command = "\"" + runtime + "\"";
  if (!CreateProcessA(runtime.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &startup, &child)) {
    return NOT_STARTED;
  }
  // The runtime holds the only writing end now: its end ends the pipe.
  CloseHandle(runtime_output);

  std::string message;
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    BOOL whole = ReadFile(records, buffer, sizeof buffer, &got, nullptr);
    if (!whole && GetLastError() != ERROR_MORE_DATA) break;
    message.append(buffer, got);
    if (!whole) continue;
    write_out(std::to_string(message.size()) + ":" + message + "\n");
    message.clear();
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = NOT_STARTED;
  GetExitCodeProcess(child.hProcess, &code);
  return static_cast<int>(code);
}
