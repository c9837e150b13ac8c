#pragma once
// The local game-server double: the account endpoint, the shard directory and static files over
// HTTPS, and the game protocol over framed TCP and the HTTPS channel, all on 127.0.0.1.

#include "devserver/server/Options.h"

#include <memory>
#include <ostream>
#include <string>

namespace qm::devserver {

class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Prepares the data folder (mode 0700), the certificates and the store, then listens.
    /// False with a message when a folder is unusable or a port cannot be had.
    bool start(std::string& error);
    /// The start lines, ending with "ready".
    void printStartLines(std::ostream& out) const;
    /// The line that tells the server is stopping, on `out` and in the log.
    void printStopLine(std::ostream& out) const;
    /// Stops accepting, closes every connection and joins every thread. Idempotent.
    void stop();
    /// Answers the held static requests; later requests for those paths are answered at once.
    void releaseHolds();

    int httpsPort() const;
    int tcpPort() const;
    std::string caFile() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace qm::devserver
