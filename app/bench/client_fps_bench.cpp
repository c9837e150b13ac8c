// Frames per second and CPU per frame of the real client at idle. Starts bin/quillmoor with a
// fresh data folder and the present probe preloaded (bin/qm_present_probe.so), lets it run past
// the warm-up, times the frames for some seconds, ends the client with SIGTERM and prints the
// figures. Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1. Options: --warmup=SECONDS (2), --seconds=SECONDS (5).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Runs as one straight pass: check the options and files, build the client's environment, spawn
// it, poll, stop it, print. The probe gets its settings through environment variables, and the
// appearance of its report file is the signal that timing is done. From the spawn on, status
// carries the client's state, with -1 for still running, and decides whether there is a process
// left to end. The exit code is 2 for bad options, 1 for any other failure and 0 for a measurement
// with a clean client exit.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string optionValue(int argc, char** argv, const std::string& name, const std::string& fallback) {
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Matches at position 0 only, and the first match wins. "--warmup 3" without the equals
        // sign is not recognised and leaves the fallback.
        if (argument.rfind(prefix, 0) == 0) return argument.substr(prefix.size());
    }
    return fallback;
}

/// Waits for the process to end, for at most the limit; its wait status, or -1 while it runs.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    do {
        int status = 0;
        // Success also reaps the process, so its pid must not be signalled or waited for again.
        // The do loop makes this check at least once, even with a limit of zero.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const double warmup = std::atof(optionValue(argc, argv, "warmup", "2").c_str());
    const double seconds = std::atof(optionValue(argc, argv, "seconds", "5").c_str());
    // atof gives 0 for text it cannot read, so "--seconds=abc" ends here while "--warmup=abc"
    // means no warm-up.
    if (warmup < 0 || seconds <= 0) {
        std::cerr << "usage: " << argv[0] << " [--warmup=SECONDS] [--seconds=SECONDS]\n";
        return 2;
    }

    std::error_code error;
    // The client and the probe are looked up beside this program, whatever the working directory
    // is.
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path client = folder / "quillmoor";
    const fs::path probe = folder / "qm_present_probe.so";
    for (const fs::path& needed : {client, probe}) {
        if (!fs::exists(needed)) {
            std::cerr << "client fps: " << needed << " is missing\n";
            return 1;
        }
    }

    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/qm_fps_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "client fps: no temporary folder\n";
        return 1;
    }
    const fs::path home = pattern;
    const fs::path report = home / "report.txt";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        // Inherited values are dropped because getenv usually finds the first of two entries with
        // one name, which would hide those added below. The last prefix has no equals sign, so it
        // covers the whole family of probe settings.
        for (const char* name : {"LD_PRELOAD=", "XDG_DATA_HOME=", "SDL_AUDIODRIVER=", "QM_FPS_PROBE_"})
            replaced = replaced || text.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(text);
    }
    std::ostringstream warmupText, secondsText;
    warmupText << warmup;
    secondsText << seconds;
    environment.push_back("LD_PRELOAD=" + probe.string());
    environment.push_back("XDG_DATA_HOME=" + home.string());
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("QM_FPS_PROBE_REPORT=" + report.string());
    environment.push_back("QM_FPS_PROBE_WARMUP=" + warmupText.str());
    environment.push_back("QM_FPS_PROBE_SECONDS=" + secondsText.str());
    std::vector<char*> envp;
    // These pointers lead into the strings of environment, which must neither change nor go away
    // before the spawn.
    for (std::string& entry : environment) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::string program = client.string();
    char* clientArgv[] = {&program[0], nullptr};

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, clientArgv, envp.data()) != 0) {
        std::cerr << "client fps: the client cannot be started\n";
        fs::remove_all(home, error);
        return 1;
    }

    // Start-up, warm-up and measurement, with a generous margin for a slow machine.
    const auto deadline = Clock::now() + std::chrono::seconds(60 + static_cast<int>(warmup + seconds));
    bool measured = false;
    int status = -1;
    while (Clock::now() < deadline) {
        // Leaves status at -1, so the client is still ended below; the report is read only after
        // that, when the client can no longer be writing it.
        if (fs::exists(report)) {
            measured = true;
            break;
        }
        status = waitFor(pid, std::chrono::milliseconds(100));
        if (status != -1) break;
    }

    // Skipped when the loop has already reaped the client. SIGKILL cannot be caught, so the last
    // waitpid may block without a limit.
    if (status == -1) {
        kill(pid, SIGTERM);
        status = waitFor(pid, std::chrono::seconds(30));
        if (status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }

    int result = 0;
    std::cout << "Client at idle (" << warmup << " s warm-up, " << seconds << " s timed):\n";
    if (measured) {
        std::ifstream in(report);
        std::cout << in.rdbuf();
    } else {
        std::cout << "no measurement: the client "
                  << (status == -1 ? "did not present frames in time" : "ended early") << "\n";
        result = 1;
    }
    // A client ended by a signal, SIGTERM included, has not exited in this sense, so the result is
    // 1 even if the figures were printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cout << "the client did not exit cleanly (wait status " << status << ")\n";
        result = 1;
    }
    std::cout.flush();
    // The report and the client's data share this folder, so it goes last; a failed removal does
    // not change the result.
    fs::remove_all(home, error);
    return result;
}
