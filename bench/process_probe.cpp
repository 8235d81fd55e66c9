// Starts a program on the current X display and reports what the whole
// process costs: time from exec until its main window is mapped, resident
// memory once it has settled, and optionally CPU time per click on a grid.
//
//   process_probe [--settle-ms N] [--clicks N --grid X0,Y0,X1,Y1] PROGRAM [ARGS...]
//
// Prints one line of key=value figures. Clicks go through xdotool, in window
// coordinates, so they take the same path as a player's.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of every live thread of the process, in milliseconds; the
// scheduler's own account is exact where /proc/PID/stat counts whole ticks.
double cpuMs(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "schedstat");
    unsigned long long ns = 0;
    if (in >> ns) total += static_cast<double>(ns) / 1e6;
  }
  return total;
}

long statusKb(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return -1;
}

std::optional<std::uint32_t> windowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom) {
  auto* reply =
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  if (!reply) return std::nullopt;
  std::optional<std::uint32_t> pid;
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
    pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return pid;
}

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return result;
}

// The xdotool command line for `clicks` left clicks spread over a grid inside
// the rectangle, each pair at one point, 150 ms apart.
std::string clickCommand(xcb_window_t window, int clicks, int x0, int y0, int x1, int y1) {
  std::ostringstream cmd;
  cmd << "xdotool";
  const int points = (clicks + 1) / 2;
  int side = 1;
  while (side * side < points) ++side;
  int done = 0;
  for (int p = 0; p < points && done < clicks; ++p) {
    const int i = p % side;
    const int j = p / side;
    const int x = x0 + (x1 - x0) * (2 * i + 1) / (2 * side);
    const int y = y1 - (y1 - y0) * (2 * j + 1) / (2 * side);
    cmd << " mousemove --window " << window << ' ' << x << ' ' << y;
    for (int k = 0; k < 2 && done < clicks; ++k, ++done) cmd << " click 1 sleep 0.15";
  }
  return cmd.str();
}

int usage() {
  std::fputs("usage: process_probe [--settle-ms N] [--clicks N --grid X0,Y0,X1,Y1] PROGRAM [ARGS...]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  int settleMs = 2000;
  int clicks = 0;
  int grid[4] = {10, 30, 345, 370};
  int arg = 1;
  for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
    const std::string option = argv[arg];
    if (arg + 1 >= argc) return usage();
    if (option == "--settle-ms") {
      settleMs = std::atoi(argv[++arg]);
    } else if (option == "--clicks") {
      clicks = std::atoi(argv[++arg]);
    } else if (option == "--grid") {
      if (std::sscanf(argv[++arg], "%d,%d,%d,%d", &grid[0], &grid[1], &grid[2], &grid[3]) != 4)
        return usage();
    } else {
      return usage();
    }
  }
  if (arg >= argc) return usage();

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fputs("process_probe: no X display\n", stderr);
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID");
  xcb_flush(x);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    close(xcb_get_file_descriptor(x));
    execvp(argv[arg], argv + arg);
    _exit(127);
  }

  xcb_window_t window = 0;
  double mappedMs = 0;
  while (window == 0) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
      if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (!map->override_redirect &&
            windowPid(x, map->window, pidAtom) == static_cast<std::uint32_t>(pid)) {
          window = map->window;
          mappedMs = msSince(start);
        }
      }
      std::free(event);
      if (window != 0) break;
    }
    if (window != 0) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::printf("failed: the program exited (status %d) before its window showed\n", status);
      return 1;
    }
    if (msSince(start) > 60000) {
      std::printf("failed: no window within a minute\n");
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return 1;
    }
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    poll(&fd, 1, 10);
  }

  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  std::printf("time_to_window_ms=%.1f rss_kb=%ld threads=%ld", mappedMs, statusKb(pid, "VmRSS"),
              statusKb(pid, "Threads"));

  if (clicks > 0) {
    const std::string command = clickCommand(window, clicks, grid[0], grid[1], grid[2], grid[3]);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double before = cpuMs(pid);
    const int rc = std::system(command.c_str());
    // Let the last repaint reach the screen before the count stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double after = cpuMs(pid);
    if (rc != 0) std::printf(" clicks_failed=%d", rc);
    std::printf(" cpu_per_click_ms=%.3f", (after - before) / clicks);
  }
  std::printf("\n");
  std::fflush(stdout);

  kill(pid, SIGTERM);
  const Clock::time_point stopping = Clock::now();
  while (waitpid(pid, nullptr, WNOHANG) != pid) {
    if (msSince(stopping) > 3000) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  xcb_disconnect(x);
  return 0;
}
