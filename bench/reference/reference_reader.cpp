// The yardstick of the CPU benchmark: what a receiver reader costs at the
// least. One thread opens the port raw at 4800 baud and sleeps in poll()
// until bytes come (or 2 s pass), reads them and counts line ends byte by
// byte; the main thread wakes every 100 ms on an absolute schedule and does
// nothing else. SIGINT or SIGTERM ends it.
//   reference_reader DEVICE

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

constexpr int kSilenceMs = 2000;
constexpr long kTickNs = 100000000;

std::atomic<unsigned long> gLines{0};

void ReadPort(int fd) {
  char chunk[256];
  char previous = 0;
  unsigned long lines = 0;
  while (!gStop) {
    struct pollfd port = {fd, POLLIN, 0};
    if (poll(&port, 1, kSilenceMs) <= 0) continue;
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) {
      usleep(10000);  // a hung-up line: do not spin
      continue;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (previous == '\r' && chunk[i] == '\n') ++lines;
      previous = chunk[i];
    }
    gLines.store(lines, std::memory_order_relaxed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reference_reader DEVICE\n");
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const int fd = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  cfsetispeed(&t, B4800);
  cfsetospeed(&t, B4800);
  tcsetattr(fd, TCSANOW, &t);

  std::thread reader(ReadPort, fd);
  struct timespec due {};
  clock_gettime(CLOCK_MONOTONIC, &due);
  while (!gStop) {
    due.tv_nsec += kTickNs;
    if (due.tv_nsec >= 1000000000) {
      due.tv_nsec -= 1000000000;
      ++due.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
  }
  // The reader notices the stop within its poll time-out.
  reader.join();
  close(fd);
  std::printf("%lu lines\n", gLines.load());
  return 0;
}
