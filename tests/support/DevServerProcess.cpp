/*
 * Runs the development server as a child process and turns its standard output into timestamped
 * lines that tests can search. start() spawns the child with a pipe on its output, hands the read
 * end to a reader thread, and waits for the ready line before picking ports and file names out of
 * the announcements. Thread and callers share the pipe, the unfinished line and the line lists
 * under one mutex, and waiters sleep on a condition variable. stop() and kill() reap the child
 * first and then join the thread, which ends when the pipe does.
 */
#include "tests/support/DevServerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

namespace {
const std::string kPrefix = "quillmoor-devserver: ";
}

DevServerProcess::DevServerProcess() = default;

DevServerProcess::~DevServerProcess() {
    if (m_pid > 0) stop();
}

// Looks beside the running executable: /b/bin/tests gives /b/bin/quillmoor-devserver. readlink
// writes no terminating zero, so the string is built from the returned length; if the link can't
// be read, the path becomes ./quillmoor-devserver.
std::string DevServerProcess::executable() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("./x");
    return self.substr(0, self.rfind('/')) + "/quillmoor-devserver";
}

bool DevServerProcess::start(const std::vector<std::string>& args) {
    if (m_pid > 0) return false;
    std::vector<std::string> argv = {executable(), "--data=" + m_data.path()};
    if (m_clockScale != 1) argv.push_back("--clock_scale=" + std::to_string(m_clockScale));
    if (m_playbackScale != 1) argv.push_back("--playback_scale=" + std::to_string(m_playbackScale));
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must stay unchanged until the spawn.
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    const std::string errPath = m_scratch.file("stderr.txt");

    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that dup2 makes as
    // its standard output does not inherit the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    // Lines of an earlier run stay in the list, so the searches below begin here and can't take an
    // old ready line for the new one.
    const std::size_t firstLine = lines().size();
    ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_eof = false;
        m_pending.clear();
    }
    // Spawned rather than forked: a fork would copy the page tables of this large process and
    // make each of its pages copy-on-write until the child's exec, so that the test's own next
    // write to each one faults.
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err >= 0) ::close(err);
    ::close(out[1]);
    // posix_spawn returns the error number itself and does not report through errno.
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }
    m_pid = pid;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fd = out[0];
    }
    m_reader = std::thread([this, fd = out[0]] { readLoop(fd); });

    if (!waitForLine(kPrefix + "ready", firstLine, std::chrono::seconds(60))) {
        kill();
        return false;
    }
    // Cleared so that ports of an earlier run can't satisfy the final check.
    m_httpsPort = m_tcpPort = 0;
    const auto all = lines();
    for (std::size_t i = firstLine; i < all.size(); ++i) {
        const std::string& l = all[i];
        if (l.rfind(kPrefix, 0) != 0) continue;
        const std::string rest = l.substr(kPrefix.size());
        if (rest.rfind("https 127.0.0.1:", 0) == 0) m_httpsPort = std::atoi(rest.c_str() + 16);
        if (rest.rfind("tcp 127.0.0.1:", 0) == 0) m_tcpPort = std::atoi(rest.c_str() + 14);
        if (rest.rfind("ca ", 0) == 0) m_caFile = rest.substr(3);
        if (rest.rfind("client ", 0) == 0) m_clientLine = rest.substr(7);
    }
    return m_httpsPort > 0 && m_tcpPort > 0 && !m_caFile.empty();
}

void DevServerProcess::readLoop(int fd) {
    // Every read happens under the lock, so that lines() can take in the rest itself.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!drainLocked()) break;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ::close(fd);
    m_fd = -1;
    // Output that ended without a newline still counts as a last line.
    if (!m_pending.empty()) {
        m_lines.push_back(m_pending);
        m_lineTimes.push_back(std::chrono::steady_clock::now());
    }
    m_pending.clear();
    m_eof = true;
    m_cond.notify_all();
}

// Needs m_mutex held. Reads until the pipe is empty and returns false once it has ended or failed.
// A caller may ignore that result: the end stays readable, so the reader thread meets it too.
bool DevServerProcess::drainLocked() const {
    if (m_fd < 0) return false;
    char buf[4096];
    bool added = false;
    bool open = true;
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Normal when lines() emptied the pipe between the reader's poll and its lock; a blocking
        // read here would hang with the mutex held.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            open = false;
            break;
        }
        m_pending.append(buf, static_cast<std::size_t>(n));
        // One time serves all lines completed by this read, so it tells when they were read, not
        // when they were written. m_lineTimes keeps the same indexes as m_lines.
        const auto now = std::chrono::steady_clock::now();
        std::size_t nl;
        while ((nl = m_pending.find('\n')) != std::string::npos) {
            m_lines.push_back(m_pending.substr(0, nl));
            m_lineTimes.push_back(now);
            m_pending.erase(0, nl + 1);
            added = true;
        }
    }
    if (added) m_cond.notify_all();
    return open;
}

int DevServerProcess::stop() {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
    // Joined without holding the mutex, which the reader needs to finish.
    if (m_reader.joinable()) m_reader.join();
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's convention: death by SIGTERM (15) gives 143.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

void DevServerProcess::kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
    if (m_reader.joinable()) m_reader.join();
}

std::vector<std::string> DevServerProcess::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    drainLocked();
    return m_lines;
}

std::optional<std::chrono::steady_clock::time_point> DevServerProcess::lineReadAt(const std::string& text,
                                                                                  std::size_t from) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    drainLocked();
    for (std::size_t i = from; i < m_lines.size(); ++i)
        if (m_lines[i].find(text) != std::string::npos) return m_lineTimes[i];
    return std::nullopt;
}

bool DevServerProcess::waitForLine(const std::string& text, std::size_t from,
                                   std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, timeout, [&] {
        for (std::size_t i = from; i < m_lines.size(); ++i)
            if (m_lines[i].find(text) != std::string::npos) return true;
        // The end of output also wakes the waiter, so a server that dies early doesn't cost the
        // whole timeout. The second search, still under the lock, then tells a found line from a
        // mere end.
        return m_eof;
    }) && [&] {
        for (std::size_t i = from; i < m_lines.size(); ++i)
            if (m_lines[i].find(text) != std::string::npos) return true;
        return false;
    }();
}

std::string DevServerProcess::stderrText() const {
    // Each start() truncates this file, so it holds the latest run's errors and can still be read
    // after the child has ended.
    std::ifstream in(m_scratch.file("stderr.txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qm::test
