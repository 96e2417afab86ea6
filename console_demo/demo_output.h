// The demo's whole output: a fixed list of texts and calculated numbers,
// each handed to the console in a write call of its own.
#pragma once

#include "platform.h"

// Writes every item to `out` in order. A failed write is not reported: the
// console is the only place the demo could report it to.
void write_demo_output(os::Handle out);
