#pragma once
// Network-internal: the asio parts of the TCP client and session. Only net/tcp .cpp files
// include it.

#include "net/tcp/TcpClient.h"
#include "net/tcp/TcpSession.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <memory>

namespace Varnok {
namespace Network {

struct TcpClient::Impl {
    explicit Impl(std::shared_ptr<boost::asio::io_context> context)
        : ioContext(std::move(context)),
          work(boost::asio::make_work_guard(*ioContext)),
          loopGone(std::make_shared<std::atomic<bool>>(false)),
          resolver(std::make_unique<boost::asio::ip::tcp::resolver>(*ioContext)) {}

    std::shared_ptr<boost::asio::io_context> ioContext;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    // Set when the client goes (after the network thread has stopped): sessions then close
    // their sockets directly instead of through the loop.
    std::shared_ptr<std::atomic<bool>> loopGone;
    std::shared_ptr<SessionManager> sessionManager;
    std::unique_ptr<boost::asio::ip::tcp::resolver> resolver;
};

struct TcpSession::Impl {
    Impl(boost::asio::io_context& context, std::shared_ptr<std::atomic<bool>> gone)
        : executor(context.get_executor()), socket(context), loopGone(std::move(gone)) {}

    boost::asio::io_context::executor_type executor;
    boost::asio::ip::tcp::socket socket;
    boost::asio::ip::tcp::resolver::results_type endpoints;
    std::shared_ptr<std::atomic<bool>> loopGone;
    std::atomic<bool> abandoned{false};
};

}  // namespace Network
}  // namespace Varnok
