#pragma once
// Network-internal: the loop's deadline timer type. Includes asio; only net .cpp files and
// net-internal headers include it.

#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context.hpp>

namespace Varnok {
namespace Network {

/// A boost::asio::deadline_timer on the network loop (use expires_from_now / async_wait).
class NetworkTimer : public boost::asio::deadline_timer {
public:
    using boost::asio::deadline_timer::deadline_timer;
};

}  // namespace Network
}  // namespace Varnok
