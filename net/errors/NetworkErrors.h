#pragma once
// Error categories of the network layer and the resource cache, and the condition makers.
// Outcomes travel as std::error_condition values of these categories; callers test them for
// being nonzero and read category().name() / message() for their text.

#include <string>
#include <system_error>

namespace Varnok {
namespace Network {

/// Codes of the "network-error" category.
enum NetworkErrorCode : int {
    SessionTimedOut = 1,
    SessionFailed = 2,
    SessionAborted = 3,
    SslCertificateInvalid = 4,
    MessageDecodeFailed = 5,
    NetworkThreadFailure = 6,
};

/// Codes of the "resource-error" category.
enum ResourceErrorCode : int {
    ReadFileError = 1,
    WriteFileError = 2,
};

/// "network-error": the client's own session errors. Base of the curl and HTTP categories.
class NetworkErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override;
    std::string message(int code) const override;
    static const NetworkErrorCategory& instance();

protected:
    NetworkErrorCategory() = default;
};

/// "easy-error": libcurl transfer results (CURLcode), with curl_easy_strerror's text.
class CurlEasyErrorCategory : public NetworkErrorCategory {
public:
    const char* name() const noexcept override;
    std::string message(int code) const override;
    static const CurlEasyErrorCategory& instance();

private:
    CurlEasyErrorCategory() = default;
};

/// "multi-error": libcurl multi-interface codes (CURLMcode), with curl_multi_strerror's text.
class CurlMultiErrorCategory : public NetworkErrorCategory {
public:
    const char* name() const noexcept override;
    std::string message(int code) const override;
    static const CurlMultiErrorCategory& instance();

private:
    CurlMultiErrorCategory() = default;
};

/// "http-error": HTTP statuses; statuses below 400 map to the zero condition.
class HttpErrorCategory : public NetworkErrorCategory {
public:
    const char* name() const noexcept override;
    std::string message(int code) const override;
    std::error_condition default_error_condition(int code) const noexcept override;
    static const HttpErrorCategory& instance();

private:
    HttpErrorCategory() = default;
};

/// "resource-error": file errors of the resource cache.
class ResourceErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override;
    std::string message(int code) const override;
    static const ResourceErrorCategory& instance();

private:
    ResourceErrorCategory() = default;
};

/// Each returns the category's default_error_condition of the raw code.
std::error_condition networkCondition(int code);
std::error_condition easyCondition(int curlCode);
std::error_condition multiCondition(int curlMultiCode);
std::error_condition httpCondition(int httpStatus);
std::error_condition resourceCondition(int code);

/// Sources of bus event 17 (BusEvent::kNetworkFailure). Only the game connection and the keeper's own
/// re-entry count as a lost game.
constexpr const char kFailureSourceGameConnection[] = "gameConnection";  // game client, TCP session
constexpr const char kFailureSourceNetworkThread[] = "networkThread";    // the network event loop
constexpr const char kFailureSourceCurlMulti[] = "curlMulti";            // the curl client
constexpr const char kFailureSourceAccount[] = "account";                // an account request
constexpr const char kFailureSourceReenter[] = "reenter";                // the re-entry's enter request

}  // namespace Network
}  // namespace Varnok
