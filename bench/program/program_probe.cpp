// program_probe - measures the real magazine from outside, on an X server it is given (a private
// Xvfb, started by bench_program): it starts the program itself, so the times count from exec,
// and watches the screen through the X server (window maps and the Damage extension), the
// program through /proc. It prints one line of figures per phase:
//
//   exec to the first mapped window, exec to the first frame in the program's window that is
//   not all black;
//   intro and viewer: CPU seconds per second of all the program's threads, frames shown per
//   second and the spread of the time between shown frames; the viewer's resident memory.
//
// Usage: program_probe SECONDS PROGRAM [ARG...] - DISPLAY names the server; SECONDS is the
// length of each measured phase. Escape (through xdotool) leaves the intro and, at the end, the
// viewer. Exit status 0 when every figure was taken and the program ended with status 0.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// utime + stime of the whole process (every thread), in seconds.
double process_cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {  // field 3 is the state
        if (n == 14) utime = std::stod(field);
        if (n == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A "VmRSS:"-style field of /proc/PID/status, in MB.
double status_mb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (in >> word) {
        if (word == key) {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(1 << 12, '\n');
    }
    return -1;
}

struct XScreen {
    Display* x = nullptr;
    Window root = 0;
    int width = 0, height = 0;
    int damage_event = 0;
    Damage damage = 0;
};

// The program's own window under `w`, the window that was mapped: with a window manager the
// mapped window is its frame and the program's window the descendant with WM_STATE (which
// window managers set on the windows they manage); without one, `w` itself.
Window client_window(Display* x, Window w, Atom wm_state, int depth = 0) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, w, wm_state, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        XFree(data);
    }
    if (type != None) return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (depth < 4 && XQueryTree(x, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) {
            found = client_window(x, children[i], wm_state, depth + 1);
        }
        if (children) XFree(children);
    }
    return found;
}

// Whether any pixel of the program's window, where it lies on the screen, is not black: a
// window manager's decorations, drawn before the program's first frame, do not count.
bool window_shows_something(const XScreen& s, Window mapped) {
    Window w = client_window(s.x, mapped, XInternAtom(s.x, "WM_STATE", False));
    if (!w) w = mapped;
    XWindowAttributes a;
    Window child = 0;
    int x0 = 0, y0 = 0;
    if (!XGetWindowAttributes(s.x, w, &a) || a.map_state != IsViewable ||
        !XTranslateCoordinates(s.x, w, s.root, 0, 0, &x0, &y0, &child)) {
        return false;
    }
    const int x1 = std::min(x0 + a.width, s.width), y1 = std::min(y0 + a.height, s.height);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    if (x1 <= x0 || y1 <= y0) return false;
    XImage* image = XGetImage(s.x, s.root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < y1 - y0 && !lit; y += 2) {
        for (int x = 0; x < x1 - x0 && !lit; x += 2) lit = XGetPixel(image, x, y) != 0;
    }
    XDestroyImage(image);
    return lit;
}

// Times (seconds since exec) at which the screen changed; changes closer than 2 ms together are
// one shown frame (a frame may reach the server in several requests).
struct Watch {
    Clock::time_point exec;
    double first_window = -1;
    Window window = 0;  // the last window mapped
    double first_lit = -1;
    std::vector<double> frames;
};

// Handles the X events that arrive within `seconds`.
void watch_for(XScreen& s, Watch& w, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    const int fd = ConnectionNumber(s.x);
    while (Clock::now() < until) {
        if (!XPending(s.x)) {
            const double left = std::chrono::duration<double>(until - Clock::now()).count();
            if (left <= 0) break;
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tv{static_cast<time_t>(left),
                       static_cast<suseconds_t>((left - static_cast<long>(left)) * 1e6)};
            select(fd + 1, &set, nullptr, nullptr, &tv);
            continue;
        }
        XEvent e;
        XNextEvent(s.x, &e);
        const double t = seconds_since(w.exec);
        if (e.type == MapNotify) {
            if (w.first_window < 0) w.first_window = t;
            w.window = e.xmap.window;
        }
        if (e.type == s.damage_event + XDamageNotify) {
            XDamageSubtract(s.x, s.damage, None, None);
            if (w.frames.empty() || t - w.frames.back() > 0.002) w.frames.push_back(t);
            if (w.first_lit < 0 && w.window && window_shows_something(s, w.window)) w.first_lit = t;
        }
    }
}

struct Phase {
    double cpu_per_second = 0;
    double frames_per_second = 0;
    double median_ms = 0, p90_ms = 0, p99_ms = 0, max_ms = 0;
};

// Measures `seconds` of the running program.
Phase measure(XScreen& s, Watch& w, pid_t pid, double seconds) {
    const std::size_t first = w.frames.size();
    const double cpu0 = process_cpu_seconds(pid);
    const auto t0 = Clock::now();
    watch_for(s, w, seconds);
    Phase p;
    p.cpu_per_second = (process_cpu_seconds(pid) - cpu0) / seconds_since(t0);
    std::vector<double> gaps;
    for (std::size_t i = first + 1; i < w.frames.size(); ++i) {
        gaps.push_back((w.frames[i] - w.frames[i - 1]) * 1000.0);
    }
    p.frames_per_second = static_cast<double>(w.frames.size() - first) / seconds;
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        auto at = [&](double q) { return gaps[static_cast<std::size_t>(q * (gaps.size() - 1))]; };
        p.median_ms = at(0.5);
        p.p90_ms = at(0.9);
        p.p99_ms = at(0.99);
        p.max_ms = gaps.back();
    }
    return p;
}

void print_phase(const char* name, const Phase& p) {
    std::printf(
        "%-7s cpu %.3f of a core   %5.1f frames/s   frame gap median %.1f ms, p90 %.1f, "
        "p99 %.1f, max %.1f\n",
        name, p.cpu_per_second, p.frames_per_second, p.median_ms, p.p90_ms, p.p99_ms, p.max_ms);
}

bool press_escape() { return std::system("xdotool key Escape") == 0; }

// Windows come and go under the probe's feet (a window manager's, the program's own): a request
// about one that is gone fails harmlessly instead of ending the probe.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: program_probe SECONDS PROGRAM [ARG...]\n");
        return 2;
    }
    const double phase_seconds = std::atof(argv[1]);
    XScreen s;
    s.x = XOpenDisplay(nullptr);
    if (!s.x) {
        std::fprintf(stderr, "program_probe: cannot open the X display\n");
        return 2;
    }
    int damage_error = 0;
    if (!XDamageQueryExtension(s.x, &s.damage_event, &damage_error)) {
        std::fprintf(stderr, "program_probe: the X server has no Damage extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    s.root = DefaultRootWindow(s.x);
    s.width = DisplayWidth(s.x, DefaultScreen(s.x));
    s.height = DisplayHeight(s.x, DefaultScreen(s.x));
    XSelectInput(s.x, s.root, SubstructureNotifyMask);
    s.damage = XDamageCreate(s.x, s.root, XDamageReportNonEmpty);
    XSync(s.x, False);

    Watch w;
    w.exec = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }

    // Start-up: up to 10 s for the first lit frame, then 2 s for the opening flashes to pass.
    for (int i = 0; i < 100 && w.first_lit < 0; ++i) watch_for(s, w, 0.1);
    const bool started = w.first_lit >= 0;
    watch_for(s, w, 2.0);
    const Phase intro = measure(s, w, pid, phase_seconds);
    press_escape();
    watch_for(s, w, 5.0);  // the transition's flashes and the first wipe-free viewer frames
    const Phase viewer = measure(s, w, pid, phase_seconds);
    const double resident = status_mb(pid, "VmRSS:");
    const double peak = status_mb(pid, "VmHWM:");
    press_escape();

    int status = -1;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        usleep(50000);
        if (i == 99) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::printf("screen  %dx%d\n", s.width, s.height);
    std::printf("start   exec to first window %.0f ms, to first non-black frame %.0f ms\n",
                w.first_window * 1000.0, w.first_lit * 1000.0);
    print_phase("intro", intro);
    print_phase("viewer", viewer);
    std::printf("memory  viewer resident %.1f MB (peak %.1f MB)\n", resident, peak);
    std::printf("exit    %d\n", exit_code);
    XCloseDisplay(s.x);
    return started && exit_code == 0 ? 0 : 1;
}
