// An in-memory console for unit tests: writes are recorded one by one and
// reads are served from a queue of scripted texts, each text one read.
#pragma once

#include <string>
#include <vector>

namespace os::fake_console {

// Replaces the console entries of the platform's table: the standard
// handles, writes and reads. REQUIRES: called before the console is opened.
void install();
// Everything written to standard output since the last reset.
const std::string& output();
// The size of every write call since the last reset, in order.
const std::vector<std::size_t>& write_sizes();
// Queues one text to be returned by one read call.
void queue_read(const std::string& text);
void reset();

}  // namespace os::fake_console
