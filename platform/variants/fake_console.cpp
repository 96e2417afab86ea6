// The in-memory console (fake_console.h).
#include "fake_console.h"

#include <cstring>
#include <deque>

#include "platform.h"

namespace {

using os::Handle;

// Every write to any handle lands here, since the fake write ignores its handle; write_sizes keeps
// one entry per call, a write of 0 bytes included.
std::string g_output;
std::vector<std::size_t> g_write_sizes;
// A text longer than a read's capacity is served over several reads: with capacity 2, "abc" gives
// "ab" then "c".
std::deque<std::string> g_reads;
}  // namespace

namespace os::fake_console {

const std::string& output() { return g_output; }
const std::vector<std::size_t>& write_sizes() { return g_write_sizes; }
void queue_read(const std::string& text) { g_reads.push_back(text); }

void reset() {
  g_output.clear();
  g_write_sizes.clear();
  g_reads.clear();
}

}  // namespace os::fake_console

namespace {

Handle fake_get_std_handle(std::int32_t which) { return which; }

bool fake_write_file(Handle, const void* data, std::uint32_t length,
                     std::uint32_t* written) {
  g_output.append(static_cast<const char*>(data), length);
  g_write_sizes.push_back(length);
  if (written) *written = length;
  return true;
}

// An empty queue is the end of the input.
bool fake_read_file(Handle, void* buffer, std::uint32_t capacity,
                    std::uint32_t* got) {
  *got = 0;
  // Returns success with 0 bytes, which readers take as the end of the input.
  if (g_reads.empty()) return true;
  std::string& next = g_reads.front();
  std::size_t n = next.size() < capacity ? next.size() : capacity;
  std::memcpy(buffer, next.data(), n);
  *got = static_cast<std::uint32_t>(n);
  next.erase(0, n);
  // A queued empty text also reads as 0 bytes, so queue_read("") scripts an end of input before
  // later texts.
  if (next.empty()) g_reads.pop_front();
  return true;
}

void do_nothing() {}

}  // namespace

// Entries not set here keep whatever the table held.
void os::fake_console::install() {
  os::syscalls.prepare_console = do_nothing;
  os::syscalls.get_std_handle = fake_get_std_handle;
  os::syscalls.write_file = fake_write_file;
  os::syscalls.read_file = fake_read_file;
}
