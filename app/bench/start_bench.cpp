// The client's start, sign-in and main-screen frame, measured on the real programs: each run
// starts quillmoor-devserver on 127.0.0.1 (free ports, a fresh data folder) and the client with
// a fresh data folder and the start probe preloaded (bin/qm_start_probe.so, which logs every
// presented frame with a sample of its pixels and the main thread's CPU time). Figures a run:
//  - first_frame: from the client's launch to its first presented frame;
//  - login_page: from the launch to the first frame from which the login page stands as it
//    settles (the pixel sample matching the settled page from then on);
//  - sign_in: from the last click of the sign-in ("Быстрый старт", a faction, a gender, "Далее")
//    to the first frame from which the location stands as it settles;
//  - login_page_main_thread / sign_in_main_thread: the main thread's CPU in those two spans;
//  - frame_main_thread / frame_process: CPU per frame on the main screen (the main thread, and
//    the whole process with the software rasteriser's threads), with no pixel read meanwhile;
//  - rss_login_page / rss_main_screen: the client's resident size on the settled login page and
//    after the frame timing on the main screen (left out under --client_prefix).
// The click goes through xdotool to the real window. --bin=DIR (repeatable) names the folders
// of the builds to compare; runs alternate between them. Then the median, the least and the
// most of every figure a build, one figure a line. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1 (`make bench BENCH=start`).
// Options: --runs=N (5), --seconds=S (5, the frame timing), --click=X,Y (repeatable: the points of
// the 1120 x 720 window clicked in turn, each page settled first), --probe=PATH, --client_prefix="COMMAND..." (the client runs under it,
// for example a profiler that ends its program when it is ended itself), --keep (each run's folder
// is kept and named).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kName = "start_bench";
bool g_keep = false;  // "--keep": each run's folder (the frame log, the programs' output) is kept

std::vector<std::string> optionValues(int argc, char** argv, const std::string& name) {
    const std::string prefix = "--" + name + "=";
    std::vector<std::string> values;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(prefix, 0) == 0) values.push_back(argument.substr(prefix.size()));
    }
    return values;
}

std::string optionValue(int argc, char** argv, const std::string& name, const std::string& fallback) {
    const auto values = optionValues(argc, argv, name);
    return values.empty() ? fallback : values.back();
}

double monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

/// One presented frame as the probe logged it.
struct Frame {
    double time = 0;     // monotonic seconds
    double thread = 0;   // the main thread's CPU seconds
    double process = 0;  // the process's CPU seconds
    std::vector<unsigned> grid;
};

/// Reads the probe's log as it grows.
class FrameLog {
public:
    explicit FrameLog(fs::path path) : m_path(std::move(path)) {}

    const std::vector<Frame>& frames() {
        std::ifstream in(m_path);
        in.seekg(m_offset);
        std::string line;
        while (in && std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written
            m_offset = in.tellg();
            std::istringstream fields(line);
            Frame frame;
            std::string grid;
            fields >> frame.time >> frame.thread >> frame.process >> grid;
            for (std::size_t i = 0; i + 6 <= grid.size(); i += 6)
                frame.grid.push_back(static_cast<unsigned>(std::strtoul(grid.substr(i, 6).c_str(), nullptr, 16)));
            m_frames.push_back(std::move(frame));
        }
        return m_frames;
    }

private:
    fs::path m_path;
    std::streamoff m_offset = 0;
    std::vector<Frame> m_frames;
};

/// The share of sample points two grids hold alike (each channel within a small tolerance).
double likeness(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    if (a.empty() || a.size() != b.size()) return 0.0;
    std::size_t alike = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool same = true;
        for (int shift : {0, 8, 16}) {
            const int x = static_cast<int>((a[i] >> shift) & 0xff);
            const int y = static_cast<int>((b[i] >> shift) & 0xff);
            same = same && std::abs(x - y) <= 12;
        }
        alike += same ? 1 : 0;
    }
    return static_cast<double>(alike) / static_cast<double>(a.size());
}

constexpr double kAlike = 0.9;

/// Whether the sampled frames after `since` have stood alike for `seconds` (and at least
/// `least` seconds have passed since `since`).
bool settled(const std::vector<Frame>& frames, double since, double least, double seconds) {
    if (frames.empty() || frames.back().grid.empty()) return false;
    const Frame& last = frames.back();
    if (last.time - since < least) return false;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->time < since) return false;
        if (it->grid.empty()) continue;
        if (likeness(it->grid, last.grid) < kAlike) return false;
        if (last.time - it->time >= seconds) return true;
    }
    return false;
}

/// The first frame after `since` from which every sampled frame is like the last one.
std::optional<double> standsFrom(const std::vector<Frame>& frames, double since) {
    std::optional<double> from;
    const std::vector<unsigned>* reference = nullptr;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->time < since) break;
        if (it->grid.empty()) continue;
        if (reference == nullptr) reference = &it->grid;
        if (likeness(it->grid, *reference) < kAlike) break;
        from = it->time;
    }
    return from;
}

/// The main thread's CPU seconds at the first frame presented at or after `time`.
double threadCpuAt(const std::vector<Frame>& frames, double time) {
    for (const Frame& frame : frames)
        if (frame.time >= time) return frame.thread;
    return frames.empty() ? 0.0 : frames.back().thread;
}

int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        pause(20);
    } while (Clock::now() < end);
    return -1;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (waitFor(pid, std::chrono::seconds(20)) == -1) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = arguments, env = environment;
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

/// The environment of this process without the names given, plus the entries given.
std::vector<std::string> environmentWith(const std::vector<std::string>& drop, const std::vector<std::string>& add) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool dropped = false;
        for (const std::string& name : drop) dropped = dropped || text.rfind(name + "=", 0) == 0;
        if (!dropped) environment.push_back(text);
    }
    environment.insert(environment.end(), add.begin(), add.end());
    return environment;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The value after `prefix` on the first line of `text` that starts with it.
std::string lineValue(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return {};
}

/// The resident size of a process in MiB (0 when it cannot be read).
double residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

/// Clicks the client's window (found by its title) at a point of the window.
bool click(int x, int y) {
    return run("xdotool search --onlyvisible --name '^Quillmoor' windowactivate --sync mousemove --window %1 " +
               std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1") ||
           run("w=$(xdotool search --onlyvisible --name '^Quillmoor' | head -n 1) && [ -n \"$w\" ] && "
               "xdotool mousemove --window \"$w\" " + std::to_string(x) + " " + std::to_string(y) +
               " click 1 >/dev/null 2>&1");
}

using Figures = std::map<std::string, double>;

struct Point {
    int x = 0, y = 0;
};

/// One run of one build: its figures, or none (the reason on standard error).
std::optional<Figures> measure(const fs::path& bin, const fs::path& probe, const std::vector<Point>& clicks, double seconds,
                               const std::vector<std::string>& prefix) {
    char pattern[] = "/tmp/qm_start_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return std::nullopt;
    const fs::path home = pattern;
    std::error_code error;
    fs::create_directories(home / "client", error);
    std::optional<Figures> result;
    pid_t server = -1, client = -1;
    auto fail = [&](const std::string& why) {
        std::cerr << kName << ": " << bin.string() << ": " << why << "\n";
        std::cerr << readText(home / "client.err").substr(0, 2000);
    };

    do {
        server = spawn({(bin / "quillmoor-devserver").string(), "--https_port=0", "--tcp_port=0", "--shard_code=this",
                        "--data=" + (home / "devserver").string() + "/"},
                       environmentWith({}, {}), home / "devserver.out", home / "devserver.err");
        if (server < 0) {
            fail("the double cannot be started");
            break;
        }
        std::string out;
        for (int i = 0; i < 300 && out.find("quillmoor-devserver: ready") == std::string::npos; ++i) {
            pause(100);
            out = readText(home / "devserver.out");
        }
        const std::string https = lineValue(out, "quillmoor-devserver: https 127.0.0.1:");
        const std::string ca = lineValue(out, "quillmoor-devserver: ca ");
        if (https.empty() || ca.empty()) {
            fail("the double did not get ready");
            break;
        }
        const std::string port = https.substr(0, https.find_first_not_of("0123456789"));

        const fs::path frameLog = home / "frames.txt";
        const fs::path quiet = home / "quiet";
        const double launched = monotonicNow();
        std::vector<std::string> command = prefix;
        command.insert(command.end(), {(bin / "quillmoor").string(), "--game_domain=127.0.0.1:" + port,
                                       "--ca_file=" + ca});
        client = spawn(command,
                       environmentWith({"LD_PRELOAD", "XDG_DATA_HOME", "SDL_AUDIODRIVER"},
                                       {"LD_PRELOAD=" + probe.string(), "XDG_DATA_HOME=" + (home / "client").string(),
                                        "SDL_AUDIODRIVER=dummy", "QM_START_PROBE_LOG=" + frameLog.string(),
                                        "QM_START_PROBE_QUIET=" + quiet.string()}),
                       home / "client.out", home / "client.err");
        if (client < 0) {
            fail("the client cannot be started");
            break;
        }
        FrameLog log(frameLog);
        auto waitUntil = [&](double limit, auto condition) {
            const double end = monotonicNow() + limit;
            while (monotonicNow() < end) {
                if (condition(log.frames())) return true;
                int status = 0;
                if (waitpid(client, &status, WNOHANG) == client) {
                    client = -1;
                    return false;
                }
                pause(50);
            }
            return false;
        };

        // The login page: settled for 1.5 s.
        if (!waitUntil(60, [&](const std::vector<Frame>& f) { return settled(f, launched, 1.0, 1.5); })) {
            fail("the login page did not settle");
            break;
        }
        const auto& shown = log.frames();
        const auto login = standsFrom(shown, launched);
        const std::vector<unsigned> loginGrid = shown.back().grid;
        const double firstFrame = shown.front().time - launched;
        const double loginResident = residentMiB(client);

        // The pages before the last click: each settled before the next click.
        double clicked = 0;
        bool clickedAll = true;
        for (std::size_t i = 0; i < clicks.size() && clickedAll; ++i) {
            const std::vector<unsigned> before = log.frames().back().grid;
            clicked = monotonicNow();
            clickedAll = click(clicks[i].x, clicks[i].y);
            // "Быстрый старт" changes the page (a few sample points: the panel is a part of the
            // window); the other clicks before the last mark a choice.
            const bool changesPage = i == 0;
            if (clickedAll && i + 1 < clicks.size())
                clickedAll = waitUntil(30, [&](const std::vector<Frame>& f) {
                    return settled(f, clicked, 0.5, 0.5) && (!changesPage || likeness(f.back().grid, before) < 0.99);
                });
        }
        if (!clickedAll) {
            fail("the pages before the location could not be clicked through");
            break;
        }
        // The location: unlike the login page, settled for 2 s, at least 3 s after the click.
        if (!waitUntil(90, [&](const std::vector<Frame>& f) {
                return settled(f, clicked, 3.0, 2.0) && likeness(f.back().grid, loginGrid) < kAlike;
            })) {
            fail("the location did not settle after the click");
            break;
        }
        const auto location = standsFrom(log.frames(), clicked);

        // The frame's cost with no pixel reads: the pointer off the window, a warm-up, then timed.
        run("xdotool mousemove 0 0 >/dev/null 2>&1");
        std::ofstream(quiet.string()).put('\n');
        pause(1500);
        const double from = monotonicNow();
        pause(static_cast<int>(seconds * 1000));
        const double to = monotonicNow();
        const double mainScreenResident = residentMiB(client);
        pause(200);
        const auto& all = log.frames();
        const Frame* first = nullptr;
        const Frame* last = nullptr;
        for (const Frame& frame : all) {
            if (frame.time < from || frame.time > to) continue;
            if (first == nullptr) first = &frame;
            last = &frame;
        }
        if (first == nullptr || last == first || !login || !location) {
            fail("too few frames to time");
            break;
        }
        const double frames = static_cast<double>(last - first);
        Figures figures;
        figures["first_frame_ms"] = firstFrame * 1e3;
        figures["login_page_ms"] = (*login - launched) * 1e3;
        figures["login_page_main_thread_ms"] = threadCpuAt(all, *login) * 1e3;
        figures["sign_in_main_thread_ms"] = (threadCpuAt(all, *location) - threadCpuAt(all, clicked)) * 1e3;
        figures["sign_in_ms"] = (*location - clicked) * 1e3;
        figures["frame_main_thread_ms"] = (last->thread - first->thread) / frames * 1e3;
        figures["frame_process_ms"] = (last->process - first->process) / frames * 1e3;
        figures["frames_per_second"] = frames / (last->time - first->time);
        if (prefix.empty()) {
            figures["rss_login_page_mib"] = loginResident;
            figures["rss_main_screen_mib"] = mainScreenResident;
        }
        if (g_keep)
            std::cerr << kName << ": launched " << launched << ", login page " << *login << ", last click " << clicked
                      << ", location " << *location << ", frames timed " << from << " to " << to << "\n";
        result = figures;
    } while (false);

    stop(client);
    stop(server);
    if (!result || g_keep) std::cerr << kName << ": kept " << home.string() << "\n";
    else fs::remove_all(home, error);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    g_keep = std::find(argv + 1, argv + argc, std::string("--keep")) != argv + argc;
    const int runs = std::atoi(optionValue(argc, argv, "runs", "5").c_str());
    const double seconds = std::atof(optionValue(argc, argv, "seconds", "5").c_str());
    // "Быстрый старт", the first faction, the first gender, "Далее".
    std::vector<std::string> clickTexts = optionValues(argc, argv, "click");
    if (clickTexts.empty()) clickTexts = {"774,628", "771,160", "796,248", "978,628"};
    std::vector<Point> clicks;
    for (const std::string& text : clickTexts) {
        Point point;
        if (std::sscanf(text.c_str(), "%d,%d", &point.x, &point.y) == 2) clicks.push_back(point);
    }
    if (runs <= 0 || seconds <= 0 || clicks.size() != clickTexts.size()) {
        std::cerr << "usage: " << argv[0]
                  << " [--bin=DIR]... [--runs=N] [--seconds=S] [--click=X,Y]... [--probe=PATH] [--client_prefix=...]\n";
        return 2;
    }
    std::error_code error;
    const fs::path own = fs::read_symlink("/proc/self/exe", error).parent_path();
    std::vector<fs::path> bins;
    for (const std::string& bin : optionValues(argc, argv, "bin")) bins.push_back(fs::absolute(bin));
    if (bins.empty()) bins.push_back(own);
    const fs::path probe = fs::absolute(optionValue(argc, argv, "probe", (own / "qm_start_probe.so").string()));
    for (const fs::path& bin : bins)
        for (const fs::path& needed : {bin / "quillmoor", bin / "quillmoor-devserver", probe})
            if (!fs::exists(needed)) {
                std::cerr << kName << ": " << needed.string() << " is missing\n";
                return 1;
            }

    // --client_prefix="perf record -o FILE --": a command the client runs under (for a profile).
    std::vector<std::string> prefix;
    std::istringstream prefixWords(optionValue(argc, argv, "client_prefix", ""));
    for (std::string word; prefixWords >> word;) prefix.push_back(word);

    std::vector<std::map<std::string, std::vector<double>>> collected(bins.size());
    int failures = 0;
    for (int round = 0; round < runs; ++round) {
        for (std::size_t b = 0; b < bins.size(); ++b) {
            const auto figures = measure(bins[b], probe, clicks, seconds, prefix);
            if (!figures) {
                ++failures;
                continue;
            }
            std::printf("%s %s run %d", kName, bins[b].c_str(), round + 1);
            for (const auto& [name, value] : *figures) {
                std::printf(" %s %.2f", name.c_str(), value);
                collected[b][name].push_back(value);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    for (std::size_t b = 0; b < bins.size(); ++b)
        for (const auto& [name, values] : collected[b])
            std::printf("%s %s %s median %.2f (%.2f-%.2f, %zu runs)\n", kName, bins[b].c_str(), name.c_str(),
                        median(values), *std::min_element(values.begin(), values.end()),
                        *std::max_element(values.begin(), values.end()), values.size());
    return failures == 0 ? 0 : 1;
}
