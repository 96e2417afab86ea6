// The fuzz input's budget, charged per alternative the solver closes.
#pragma once

namespace fuzz::budget {

// From now on every closed alternative is charged to the running input.
void charge_every_alternative();

}  // namespace fuzz::budget
