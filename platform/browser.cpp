// The platform in a web page, built with emscripten: the console's output
// is handed to the page, which delivers the input itself (the runtime's
// session.h), the memory block is a static one, the deep work runs on the
// module's own stack, and an exit leaves that work instead of ending
// anything. No threads and no terminal.
#include "platform.h"

#include <emscripten/emscripten.h>

#include <cstring>

// The page's side. Module.write receives a view of the module's memory,
// good only until the module runs again: the page copies what it keeps,
// without an allocation per text written. An exit throws a value of its
// own, which run_at_landing catches; the frames between are dropped (the
// runtime keeps nothing with a destructor on its stack) and the module's
// stack pointer is put back as it was at the landing.
EM_JS(void, hand_to_page, (const void* data, std::uint32_t length), {
  Module.write(HEAPU8.subarray(data, data + length));
});
EM_JS(void, leave_for_landing, (std::uint32_t code), {
  throw { programExit: code };
});
using Body = void (*)();
EM_JS(void, run_at_landing, (Body body), {
  var stack = stackSave();
  try {
    wasmTable.get(body)();
  } catch (e) {
    if (e === null || typeof e !== 'object' || !('programExit' in e)) throw e;
    stackRestore(stack);
  }
});

namespace os {

namespace {

// The one block asked for: the runtime's Arena of 1 MiB. A static block
// needs no memory to grow, and is zeroed on every request as fresh pages
// would be.
constexpr std::uint32_t BLOCK_BYTES = 0x100000;
alignas(16) unsigned char block[BLOCK_BYTES];

void browser_prepare_console() {}

Handle browser_get_std_handle(std::int32_t which) { return which; }

void* browser_virtual_alloc(std::uint32_t bytes) {
  if (bytes > BLOCK_BYTES) return nullptr;
  std::memset(block, 0, bytes);
  return block;
}

void browser_virtual_free(void*, std::uint32_t) {}

bool browser_write_file(Handle, const void* data, std::uint32_t length,
                        std::uint32_t* written) {
  hand_to_page(data, length);
  if (written) *written = length;
  return true;
}

// There is no stream to read: the page hands each read to the session.
bool browser_read_file(Handle, void*, std::uint32_t, std::uint32_t* got) {
  *got = 0;
  return true;
}

[[noreturn]] void browser_exit_process(std::uint32_t code) {
  leave_for_landing(code);
  __builtin_unreachable();
}

// The module's stack is fixed when it is linked (web/CMakeLists.txt sizes
// it by measurement), so `bytes`, the native program's figure, does not
// apply. The landing is here because every call of the page into the
// runtime goes through this one.
void browser_run_on_stack(std::size_t, void (*body)()) { run_at_landing(body); }

constexpr Syscalls BROWSER_SYSCALLS = {
    .prepare_console = browser_prepare_console,
    .get_std_handle = browser_get_std_handle,
    .virtual_alloc = browser_virtual_alloc,
    .virtual_free = browser_virtual_free,
    .write_file = browser_write_file,
    .read_file = browser_read_file,
    .exit_process = browser_exit_process,
    .run_on_stack = browser_run_on_stack,
};

}  // namespace

const Syscalls DEFAULT_SYSCALLS = BROWSER_SYSCALLS;
Syscalls syscalls = BROWSER_SYSCALLS;

}  // namespace os
