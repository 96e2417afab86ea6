// The fuzz input's budget, charged per alternative the solver closes.
#pragma once

namespace fuzz::budget {

// Charges the alternative about to be closed to the running input: the
// fuzz build's before_pop_frame hook (Host, runtime.h).
void charge_alternative();

}  // namespace fuzz::budget
