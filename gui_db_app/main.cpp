// gui_db_app: a window over one database, driven through orvexqt5.
#include "sequence.h"

int main() { gui_db_app::run(); }
