#pragma once
// Listening-socket plumbing shared by the local test servers (their .cpp files only).

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <memory>
#include <mutex>

namespace qm::test {

/// Opens the acceptor on 127.0.0.1 and a free port and listens; returns the port.
inline uint16_t listenOnLoopback(boost::asio::ip::tcp::acceptor& acceptor) {
    boost::asio::ip::tcp::endpoint ep(boost::asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(ep.protocol());
    acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    return acceptor.local_endpoint().port();
}

/// The accept thread's loop: accepts into new Connection(io) objects (which hold a `socket`)
/// until `stopping` is set, which the server does under `mutex` before it shuts the acceptor
/// down; adopt(std::unique_ptr<Connection>) runs under the mutex for each accepted connection.
template <class Connection, class Adopt>
void acceptUntilStopped(boost::asio::io_context& io, boost::asio::ip::tcp::acceptor& acceptor,
                        std::mutex& mutex, const bool& stopping, Adopt adopt) {
    for (;;) {
        auto conn = std::make_unique<Connection>(io);
        boost::system::error_code ec;
        acceptor.accept(conn->socket, ec);
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        if (ec) continue;
        adopt(std::move(conn));
    }
}

}  // namespace qm::test
