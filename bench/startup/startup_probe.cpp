// Measures one start of a program on the current X display: the time from
// exec to the map of its top-level window with a given title and the
// program's resident memory at that moment, then the same at the window's
// first paint. Prints "<map ms> <map kB> <paint ms> <paint kB>" on stdout,
// then stops the program by its process id.
//
// Usage: skyloom_startup_probe [--timeout SECONDS] TITLE PROGRAM [ARGS...]
//
// With no window manager running (as under Xvfb) top-level windows are
// children of the root window, so the root's SubstructureNotify events show
// every map. A window mapped before its title is set is watched for the
// title property instead. The first paint is the first damage the DAMAGE
// extension reports inside the window's rectangle after its map: Qt maps a
// window before it loads fonts or paints, so the map alone can flatter a
// program that measures no text before showing its window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "skyloom_startup_probe: %s\n", message.c_str());
    std::exit(2);
}

std::optional<std::string> Read_Utf8_Property(Display* display, Window window, Atom property, Atom type)
{
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual_type, &actual_format,
                           &count, &remaining, &data) != Success) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (data != nullptr && actual_type == type && actual_format == 8) {
        text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

// The window's title: _NET_WM_NAME when set, else WM_NAME.
std::optional<std::string> Window_Title(Display* display, Window window)
{
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    if (auto title = Read_Utf8_Property(display, window, net_wm_name, utf8_string)) {
        return title;
    }
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0) {
        return std::nullopt;
    }
    std::optional<std::string> title;
    if (property.value != nullptr) {
        title = std::string(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

long Resident_Kilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 500; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Errors about windows that vanished between their map and our query are
// expected when other programs' windows come and go; ignore them.
int Ignore_X_Error(Display*, XErrorEvent*)
{
    return 0;
}

struct Moment {
    Clock::time_point when;
    long kilobytes = -1;
};

// A top-level window seen mapped, with its rectangle on the screen.
struct Mapped_Window {
    int x = 0, y = 0, width = 0, height = 0;
    std::optional<Moment> first_paint;
};

bool Overlaps(const Mapped_Window& window, const XRectangle& area)
{
    return area.x < window.x + window.width && window.x < area.x + area.width &&
           area.y < window.y + window.height && window.y < area.y + area.height;
}

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    double timeout_seconds = 60.0;
    std::size_t next = 0;
    if (args.size() >= 2 && args[0] == "--timeout") {
        timeout_seconds = std::strtod(args[1].c_str(), nullptr);
        next = 2;
    }
    if (args.size() < next + 2) {
        Fail("usage: skyloom_startup_probe [--timeout SECONDS] TITLE PROGRAM [ARGS...]");
    }
    const std::string title = args[next];
    std::vector<char*> program_argv;
    for (std::size_t i = next + 1; i < args.size(); ++i) {
        program_argv.push_back(argv[i + 1]);
    }
    program_argv.push_back(nullptr);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        Fail("cannot open the X display");
    }
    XSetErrorHandler(Ignore_X_Error);
    int damage_event_base = 0;
    int damage_error_base = 0;
    if (XDamageQueryExtension(display, &damage_event_base, &damage_error_base) == 0) {
        Fail("the X display has no DAMAGE extension");
    }
    int damage_major = 1;
    int damage_minor = 1;
    XDamageQueryVersion(display, &damage_major, &damage_minor);
    const int x_fd = ConnectionNumber(display);
    fcntl(x_fd, F_SETFD, FD_CLOEXEC);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Drawing into any window shows as damage to the root, in root
    // coordinates. The damage reported on creation is drained below.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent ignored{};
        XNextEvent(display, &ignored);
    }
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        // Keep stdout for the figures: the program's own output goes to stderr.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execv(program_argv[0], program_argv.data());
        std::fprintf(stderr, "skyloom_startup_probe: cannot run %s: %s\n", program_argv[0], std::strerror(errno));
        _exit(127);
    }

    const auto deadline = start + std::chrono::duration<double>(timeout_seconds);
    std::map<Window, Mapped_Window> mapped;
    std::optional<Window> target;
    std::optional<Moment> titled;  // when the target was both mapped and titled
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            const Moment now{Clock::now(), Resident_Kilobytes(pid)};
            Window candidate = None;
            if (event.type == MapNotify && event.xmap.event == root) {
                candidate = event.xmap.window;
                // Watch before reading, so a title set in between is not missed.
                XSelectInput(display, candidate, PropertyChangeMask);
                Mapped_Window& window = mapped[candidate];
                window = Mapped_Window{};
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display, candidate, &attributes) != 0) {
                    window.x = attributes.x;
                    window.y = attributes.y;
                    window.width = attributes.width;
                    window.height = attributes.height;
                }
            } else if (event.type == PropertyNotify && mapped.count(event.xproperty.window) != 0 &&
                       (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == net_wm_name)) {
                candidate = event.xproperty.window;
            } else if (event.type == damage_event_base + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                for (auto& [id, window] : mapped) {
                    if (!window.first_paint && Overlaps(window, damage.area)) {
                        window.first_paint = now;
                    }
                }
            }
            if (!target && candidate != None && Window_Title(display, candidate) == title) {
                target = candidate;
                titled = now;
            }
            if (target && mapped[*target].first_paint) {
                const Moment paint = *mapped[*target].first_paint;
                Stop(pid);
                std::printf("%.3f %ld %.3f %ld\n", Milliseconds(start, titled->when), titled->kilobytes,
                            Milliseconds(start, paint.when > titled->when ? paint.when : titled->when),
                            paint.kilobytes);
                XCloseDisplay(display);
                return 0;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Fail("the program ended before mapping and painting a window titled \"" + title + "\"");
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            Stop(pid);
            Fail(target ? "the window titled \"" + title + "\" was not painted within the timeout"
                        : "no window titled \"" + title + "\" mapped within the timeout");
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd wait_for{x_fd, POLLIN, 0};
        poll(&wait_for, 1, static_cast<int>(left < 50 ? left : 50));
    }
}
