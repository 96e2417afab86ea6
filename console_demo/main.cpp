// Console demo: prints a few sums, two joined texts and a line built from
// separate writes, then exits with 0 whatever became of the output.
#include "command_line.h"
#include "demo_output.h"
#include "platform.h"

int main(int argc, char** argv) {
  os::answer_command_line(
      argc, argv,
      {"console_demo",
       "Writes fixed German labels and five computed numbers, with CR LF "
       "line ends."});
  os::prepare_console();
  write_demo_output(os::get_std_handle(os::STD_OUTPUT_HANDLE));
  os::exit_process(0);
}
