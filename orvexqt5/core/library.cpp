/*
 * Ties the window and the databases together for one run: start makes the window or returns null,
 * finish_call turns each database Outcome into pane lines, status and state text, and the
 * destructor writes the report while the window is still alive.
 */
#include "library.h"

#include <cstdio>

#include "test_knobs.h"
#include "window_content.h"

namespace orvex {

std::unique_ptr<Library> Library::start(const std::string& title) {
  std::string why_not;
  std::unique_ptr<Gui> gui = start_gui(title, &why_not);
  if (!gui) {
    // Without a window there is nowhere else to say it.
    std::fprintf(stderr, "%s%s\n", NO_WINDOW_PREFIX, why_not.c_str());
    return nullptr;
  }
  return std::unique_ptr<Library>(new Library(std::move(gui)));
}

Library::Library(std::unique_ptr<Gui> gui)
    : gui_(std::move(gui)), databases_(new_database_file) {}

Library::~Library() { write_report(); }

std::int32_t Library::finish_call(const std::string& call,
                                  const Outcome& outcome) {
  gui_->log(call);
  if (!outcome.ok) {
    gui_->log(ERROR_PREFIX + outcome.message);
    // failure_shown_ is set after the test, so only the first failure reaches the status bar.
    if (!failure_shown_) gui_->show_status(outcome.message);
    failure_shown_ = true;
  } else if (!outcome.message.empty()) {
    gui_->log(outcome.message);
    gui_->show_state(outcome.message);
  }
  return outcome.ok ? 1 : 0;
}

bool Library::shutdown_requested() {
  // Counts every poll, even after a close, so ORVEX_CLOSE_AT_TEST k means the k-th call.
  ++shutdown_tests_;
  return gui_->close_requested() || test_knobs::closed_at_test(shutdown_tests_);
}

void Library::mark_program_finished() {
  if (!failure_shown_) gui_->show_status(PROGRAM_FINISHED);
}

std::int32_t Library::exec() {
  // Closing the window before the loop runs leaves nothing to quit it.
  if (gui_->close_requested()) return 0;
  return gui_->exec(test_knobs::autoclose_ms());
}

void Library::write_report() const {
  std::string path = test_knobs::report_path();
  if (path.empty()) return;
  // If the file cannot be opened the report is skipped without a word.
  std::FILE* report = std::fopen(path.c_str(), "wb");
  if (report == nullptr) return;
  std::string text = "window title: " + gui_->title() + "\n" +
                     "status bar: " + gui_->status() + "\n" +
                     gui_->debug_text() + "\n";
  std::fwrite(text.data(), 1, text.size(), report);
  std::fclose(report);
}

}  // namespace orvex
