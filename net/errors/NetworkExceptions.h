#pragma once
// Exceptions thrown by network operations that cannot even begin. Everything that fails later
// is reported as a std::error_condition instead.

#include <stdexcept>
#include <string>

namespace Varnok {
namespace Network {

class NetworkException : public std::runtime_error {
public:
    explicit NetworkException(const std::string& message) : std::runtime_error(message) {}
};

/// "Unable to create curl easy handle"
class CurlException : public NetworkException {
public:
    explicit CurlException(const std::string& message) : NetworkException(message) {}
};

/// "Curl easy handle is not init"
class SessionException : public NetworkException {
public:
    explicit SessionException(const std::string& message) : NetworkException(message) {}
};

/// "Error initializing curl, network will not work"
class NetworkManagerException : public NetworkException {
public:
    explicit NetworkManagerException(const std::string& message) : NetworkException(message) {}
};

/// A game connection that opened but whose peer cannot be read ("remote_endpoint").
class GameConnectionException : public NetworkException {
public:
    explicit GameConnectionException(const std::string& message) : NetworkException(message) {}
};

}  // namespace Network
}  // namespace Varnok
