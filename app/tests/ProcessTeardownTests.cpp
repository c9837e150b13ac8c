// The exit of the whole program: run the client, ask it to quit with SIGTERM and read the
// teardown trace it leaves. The engine's holders go while the GL context is current and before
// the shell closes SDL; the shell goes before the application object; the bus goes last. Under
// the sanitizers any leak or fault at exit makes the exit status non-zero.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/process/TeardownTrace.h"

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string executableFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return folderOf(buf);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Index of the last line starting with the prefix; -1 when there is none.
long lastIndex(const std::vector<std::string>& trace, const std::string& prefix) {
    for (long i = static_cast<long>(trace.size()) - 1; i >= 0; --i)
        if (trace[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

class ProcessTeardown : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qm_teardown_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override {
        if (!m_dir.empty()) {
            const std::string command = "rm -rf '" + m_dir + "'";
            (void)std::system(command.c_str());
        }
    }
    std::string m_dir;
};

TEST_F(ProcessTeardown, ClientExitsCleanlyInTheSpecifiedOrder) {
    const std::string client = executableFolder() + "/quillmoor";
    if (access(client.c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";

    const std::string trace = m_dir + "/trace";
    const std::string output = m_dir + "/output";
    const std::string data = m_dir + "/data";
    // The project root, for the leak suppressions of the system libraries (__FILE__ may be
    // relative to the build folder when the compiler cache rewrites paths).
    const std::string root = QM_SOURCE_ROOT;

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv(Utils::kTeardownTraceVariable, trace.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);  // settings and cache in the scratch folder
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        const std::string lsan = "suppressions=" + root + "/tools/lsan.supp:print_suppressions=0";
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
#ifdef QM_KEEP_LOADED
        setenv("LD_PRELOAD", QM_KEEP_LOADED, 1);
#endif
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execl(client.c_str(), client.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // Let it start and run its loop for a while, then ask it to quit.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the client did not exit after SIGTERM\n" << readFile(output);
    }

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << readFile(output);
    ASSERT_EQ(WEXITSTATUS(status), 0) << readFile(output);

    const std::vector<std::string> steps = lines(readFile(trace));
    std::string shown;
    for (const std::string& s : steps) shown += s + "\n";
    SCOPED_TRACE(shown);

    const long shell = lastIndex(steps, "DesktopApp");
    const long application = lastIndex(steps, "CCApplication");
    const long director = lastIndex(steps, "CCDirector");
    const long textures = lastIndex(steps, "CCTextureCache");
    const long bus = lastIndex(steps, "Model");
    ASSERT_GE(shell, 0);
    ASSERT_GE(director, 0);
    EXPECT_GT(application, shell);  // the shell goes first, then the application object
    EXPECT_LT(director, shell);     // engine holders before SDL and the window go
    EXPECT_EQ(steps[static_cast<std::size_t>(director)], "CCDirector (GL context current)");
    if (textures >= 0) {
        EXPECT_LT(textures, shell);
        EXPECT_EQ(steps[static_cast<std::size_t>(textures)], "CCTextureCache (GL context current)");
    }
    const long worker = lastIndex(steps, "BackgroundTasks");
    if (worker >= 0) {
        EXPECT_LT(worker, bus);
    }
    EXPECT_EQ(bus, static_cast<long>(steps.size()) - 1);  // the bus is released last
}

}  // namespace
