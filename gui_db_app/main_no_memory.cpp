// gui_db_app on a platform whose memory requests all fail, for the tests
// of a run whose working block cannot be had.
#include "no_memory.h"
#include "sequence.h"

int main() {
  os::no_memory::install();
  gui_db_app::run();
}
