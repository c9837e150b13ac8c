#pragma once
// Receiver of raw HTTP transfers (the downloader, the simple HTTP client).

#include "net/session/SessionHandler.h"

#include <cstddef>
#include <memory>

namespace Varnok {
namespace Network {

class CurlSessionHandler : public SessionHandler {
public:
    /// Bytes accepted; any count but `length` fails the transfer (libcurl error 23).
    virtual std::size_t onData(const char* data, std::size_t length,
                               const std::shared_ptr<Session>& session) = 0;
    /// Never called by a transfer.
    virtual std::size_t onExtraData(const char* data, std::size_t length,
                                    const std::shared_ptr<Session>& session) = 0;
    /// Nonzero aborts the transfer (libcurl error 42).
    virtual int onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded,
                           const std::shared_ptr<Session>& session) = 0;
};

}  // namespace Network
}  // namespace Varnok
