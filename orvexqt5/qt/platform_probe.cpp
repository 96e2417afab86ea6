#include "platform_probe.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cerrno>
#include <cstring>

namespace orvex::qt {

namespace {

// The child's end of the pipe that carries its reason to the parent.
int reason_pipe = -1;
// The first warning Qt gave in the child: it names the fault, where the
// fatal message that follows only says that no platform could start.
QString first_warning;

bool unset(const char* name) { return qEnvironmentVariableIsEmpty(name); }

// Qt's messages in the child. The first warning is kept; the fatal one
// sends it (or, without one, the fatal message's first line) to the
// parent and ends the child, where Qt would abort it.
void keep_reason(QtMsgType type, const QMessageLogContext& context,
                 const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  QString line = message.section(QLatin1Char('\n'), 0, 0).trimmed();
  // X11's plugin names the display it tried, which is empty when DISPLAY
  // is: Qt 5 takes X11 unless told otherwise, also where only
  // WAYLAND_DISPLAY is set.
  if (qstrcmp(context.category, "qt.qpa.xcb") == 0 && unset("DISPLAY")) {
    line += QStringLiteral(" (DISPLAY is not set)");
  }
  if (first_warning.isEmpty()) first_warning = line;
  if (type != QtFatalMsg) return;
  QByteArray reason = first_warning.toLocal8Bit();
  ssize_t written = ::write(reason_pipe, reason.constData(),
                            static_cast<std::size_t>(reason.size()));
  static_cast<void>(written);
  ::_exit(1);
}

// Starts Qt's platform as the window will, and ends with 0 if that worked.
// Nothing it or the display's own libraries print reaches the user: the
// parent says why in one line.
[[noreturn]] void try_platform(int pipe) {
  reason_pipe = pipe;
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  qInstallMessageHandler(keep_reason);
  int argc = 1;
  char name[] = "orvexqt5";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  ::_exit(0);
}

std::string read_all(int fd) {
  std::string text;
  char buffer[512];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string why_no_platform() {
  if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM")) {
    return "no display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set";
  }
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    return std::string("cannot try the display: ") + std::strerror(errno);
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    try_platform(pipe[1]);
  }
  ::close(pipe[1]);
  if (child < 0) {
    ::close(pipe[0]);
    return std::string("cannot try the display: ") + std::strerror(errno);
  }
  std::string reason = read_all(pipe[0]);
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (!reason.empty()) return reason;
  if (WIFSIGNALED(status)) {
    return "Qt's platform ended with signal " + std::to_string(WTERMSIG(status)) +
           " while starting";
  }
  return "Qt's platform could not start";
}

}  // namespace orvex::qt
