// Start-up and footprint: the time from starting a program to its first
// top-level window being mapped and painted, and the program's peak
// resident memory, over repeated runs, for tarvel and for a minimal Qt
// Widgets program showing an empty window of the same size.
//
// Needs an X server (Xvfb): painting is seen as the first DAMAGE event on
// the new window.
//   startup_bench RUNS PROGRAM REFERENCE [REFERENCE ...]
// A program is a path, with arguments after spaces.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds;  // start to first paint
    double peakMiB;       // peak resident memory
};

bool WaitForEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (XPending(display) > 0) {
            XNextEvent(display, &event);
            return true;
        }
        usleep(100);
    }
    return false;
}

Sample RunOnce(Display* display, int damageEvent, const std::string& command) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // drop stale events

    std::vector<std::string> words;
    for (std::size_t at = 0; at <= command.size();) {
        const std::size_t space = std::min(command.find(' ', at), command.size());
        if (space > at) words.push_back(command.substr(at, space - at));
        at = space + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const char* program = words.front().c_str();

    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror(program);
        std::exit(2);
    }
    const auto deadline = start + std::chrono::seconds(20);
    Damage damage = 0;
    double milliseconds = -1;
    XEvent event;
    while (milliseconds < 0 && WaitForEvent(display, event, deadline)) {
        if (event.type == MapNotify && event.xmap.event == root && damage == 0) {
            damage = XDamageCreate(display, event.xmap.window, XDamageReportNonEmpty);
            XFlush(display);
        } else if (damage != 0 && event.type == damageEvent + XDamageNotify) {
            milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    if (damage != 0) XDamageDestroy(display, damage);
    XSelectInput(display, root, NoEventMask);
    XSync(display, True);

    usleep(300'000);  // let it settle before it is stopped
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (milliseconds < 0) {
        std::fprintf(stderr, "%s: no window painted\n", program);
        std::exit(2);
    }
    return {milliseconds, usage.ru_maxrss / 1024.0};
}

struct Summary {
    double median, low, high;
};

Summary Summarize(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM REFERENCE [REFERENCE ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 2;
    }

    const std::vector<std::string> programs(argv + 2, argv + argc);
    std::vector<std::vector<double>> time(programs.size()), memory(programs.size());
    for (const std::string& program : programs) RunOnce(display, damageEvent, program);  // warm the caches
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {  // interleaved: all see the same machine
            const Sample sample = RunOnce(display, damageEvent, programs[p]);
            time[p].push_back(sample.milliseconds);
            memory[p].push_back(sample.peakMiB);
        }
    }

    std::printf("%d runs each, interleaved; start-up is the time to the first paint of the first window\n", runs);
    std::printf("%-28s %10s %16s %8s %8s %11s %16s %9s\n", "program", "ms median", "ms min - max", "ratio", "paired",
                "MiB median", "MiB min - max", "MiB diff.");
    const Summary t0 = Summarize(time[0]), m0 = Summarize(memory[0]);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const Summary t = Summarize(time[p]), m = Summarize(memory[p]);
        // Each round's ratio, the programs run one after the other on the
        // same machine: the median of those is steadier than the ratio of
        // the medians where the machine's speed drifts between rounds.
        std::vector<double> paired;
        for (int run = 0; run < runs; ++run) paired.push_back(time[0][run] / time[p][run]);
        const std::string name = programs[p].substr(programs[p].rfind('/') + 1);
        std::printf("%-28s %10.1f %7.1f - %-6.1f %8.3f %8.3f %11.1f %7.1f - %-6.1f %+9.1f\n", name.c_str(), t.median,
                    t.low, t.high, t0.median / t.median, Summarize(paired).median, m.median, m.low, m.high,
                    m0.median - m.median);
    }
    std::printf(
        "ratio (of the medians), paired (the median of each round's ratio) and MiB diff.: %s beside each program\n",
        programs[0].substr(programs[0].rfind('/') + 1).c_str());
    XCloseDisplay(display);
    return 0;
}
