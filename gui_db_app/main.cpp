// gui_db_app: a window over one database, driven through orvexqt5.
#include "command_line.h"
#include "sequence.h"

int main(int argc, char** argv) {
  os::answer_command_line(
      argc, argv,
      {"gui_db_app",
       "Opens, commits and closes the SQLite database DATA of the current "
       "folder in a window."});
  gui_db_app::run();
}
