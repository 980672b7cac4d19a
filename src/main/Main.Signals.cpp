#include "Main.Signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <system_error>

#include "UI.Application.h"
#include "UI.Intf.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
volatile sig_atomic_t GWriteEnd = -1;

void OnSignal(int) {
  // Async-signal-safe: one write, errno kept for the interrupted code.
  const int saved = errno;
  const char byte = 1;
  // A failed write (the pipe full) loses nothing: a byte already waits.
  if (GWriteEnd >= 0 && write(GWriteEnd, &byte, 1) < 0) {
  }
  errno = saved;
}

}  // namespace

TTerminationSignals::TTerminationSignals() {
  // Not inherited by programs the node starts; a full pipe drops the byte, and
  // one waiting byte is enough.
  if (pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  GWriteEnd = FPipe[1];
  FNotifier = std::make_unique<QSocketNotifier>(FPipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                   [this] { GuardedCall([this] { Received(); }); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals() {
  for (int s : kSignals) signal(s, SIG_DFL);
  GWriteEnd = -1;
  FNotifier.reset();
  close(FPipe[0]);
  close(FPipe[1]);
}

void TTerminationSignals::Received() {
  char bytes[64];
  while (read(FPipe[0], bytes, sizeof bytes) > 0) {
  }
  // The first asks the screens to close as the user would; a window that
  // refuses or hangs does not keep the second from ending the loop.
  if (++FCount == 1 && HasUI()) {
    UI().Terminate();
  } else if (TApplication* application = TApplication::Instance()) {
    application->Terminate();
  }
}
