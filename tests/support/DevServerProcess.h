#pragma once
// The development server as a child process for tests: bin/quillmoor-devserver started with an
// argument vector and a temporary data folder (kept across restarts); its start lines are read
// and its log lines collected. Stopped with SIGTERM; a sanitizer report shows as a non-zero exit.

#include "core/amf/Amf.h"
#include "tests/support/TestCertificates.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace qm::test {

class DevServerProcess {
public:
    DevServerProcess();
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    /// Starts the server with "--data=<the folder>" and the extra arguments, and waits for
    /// "ready". False (with stderr() telling why) when it exits or stays silent.
    bool start(const std::vector<std::string>& args = {});
    /// The double's timers last `scale` times shorter from the next start on ("--clock_scale=N";
    /// 1, the default, their whole durations): for cases that wait on the game's time rather than
    /// check a duration.
    void setClockScale(int scale) { m_clockScale = scale; }
    int clockScale() const { return m_clockScale; }
    /// The double models the client's playback of a battle as `scale` times faster from the next
    /// start on ("--playback_scale=N"; 1, the default, in real time): for a client whose playback
    /// runs that much faster (the end-to-end fixture's playbackScale()).
    void setPlaybackScale(int scale) { m_playbackScale = scale; }
    int playbackScale() const { return m_playbackScale; }
    /// SIGTERM, then the exit code (128 + the signal when a signal ended it).
    int stop();
    /// SIGKILL and reaping, as a crash would end it.
    void kill();
    bool running() const { return m_pid > 0; }
    /// The process id while it runs (for signals such as SIGUSR1).
    pid_t pid() const { return m_pid; }

    int httpsPort() const { return m_httpsPort; }
    int tcpPort() const { return m_tcpPort; }
    const std::string& caFile() const { return m_caFile; }
    /// The whole "client" start line after "quillmoor-devserver: client ".
    const std::string& clientLine() const { return m_clientLine; }
    const std::string& dataDir() const { return m_data.path(); }
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(m_httpsPort); }

    /// Every standard-output line so far, start lines included (of every run): what the server
    /// wrote before the call is all there, even when the reading thread has not woken up yet.
    std::vector<std::string> lines() const;
    /// When the first line from line `from` on that contains the text was read from the server's
    /// output (it was written then at the latest); none while no such line has come.
    std::optional<std::chrono::steady_clock::time_point> lineReadAt(const std::string& text,
                                                                    std::size_t from = 0) const;
    /// Waits for a line containing text (counting from line `from`); false on time-out.
    bool waitForLine(const std::string& text, std::size_t from = 0,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    /// Standard error of the last run.
    std::string stderrText() const;

    /// The executable beside the test executable.
    static std::string executable();

private:
    void readLoop(int fd);
    /// Reads what the pipe holds now into m_lines (m_mutex held); false at its end.
    bool drainLocked() const;

    TempDir m_data;
    TempDir m_scratch;
    pid_t m_pid = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cond;
    mutable std::vector<std::string> m_lines;
    mutable std::vector<std::chrono::steady_clock::time_point> m_lineTimes;  // when each line was read
    mutable std::string m_pending;  // the start of a line not yet ended
    int m_fd = -1;                  // the read end of the output pipe while the server runs
    bool m_eof = false;
    int m_clockScale = 1;
    int m_playbackScale = 1;
    int m_httpsPort = 0;
    int m_tcpPort = 0;
    std::string m_caFile;
    std::string m_clientLine;
};

/// A game command envelope {"cmd", "seq"}.
inline core::Amf command(const std::string& name, int seq) {
    core::Amf c(core::AmfKind::Array);
    c["cmd"] = name;
    c["seq"] = seq;
    return c;
}
/// The "enter" command with the entry reply's "cid" and "key".
inline core::Amf enterCommand(const core::Amf& reply, int seq = 1) {
    core::Amf c = command("enter", seq);
    c["cid"] = reply.get("cid").toInt();
    c["key"] = reply.get("key").toString();
    return c;
}

}  // namespace qm::test
