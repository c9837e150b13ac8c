/*
 * Gives each error source its own category object and wraps raw codes into std::error_condition
 * values that carry it. A maker function takes the category's single instance and calls its
 * virtual default_error_condition, so the HTTP override applies while the others keep the code as
 * it is. A condition is true when its value is nonzero, and two are equal only when both value and
 * category object match, so equal numbers from two sources stay distinct.
 */
#include "net/errors/NetworkErrors.h"

#include <curl/curl.h>

namespace Varnok {
namespace Network {

// Each category lives until the process ends: conditions may still be compared or printed
// while other statics are being destroyed.

const NetworkErrorCategory& NetworkErrorCategory::instance() {
    // Created on first use, with thread-safe initialisation, and never deleted. Categories compare
    // by address, so a second object would make equal codes unequal.
    static const NetworkErrorCategory* inst = new NetworkErrorCategory();
    return *inst;
}

const char* NetworkErrorCategory::name() const noexcept {
    return "network-error";
}

// Texts exist for codes 1 to 4; any other value, including the enum's 5 and 6, reads "Unknown
// error".
std::string NetworkErrorCategory::message(int code) const {
    switch (code) {
        case SessionTimedOut:
            return "Session timed out";
        case SessionFailed:
            return "Session failed due to unknown conditions";
        case SessionAborted:
            return "Session aborted by software request";
        case SslCertificateInvalid:
            return "Unable to validate SSL certificate";
        default:
            return "Unknown error";
    }
}

const CurlEasyErrorCategory& CurlEasyErrorCategory::instance() {
    static const CurlEasyErrorCategory* inst = new CurlEasyErrorCategory();
    return *inst;
}

const char* CurlEasyErrorCategory::name() const noexcept {
    return "easy-error";
}

std::string CurlEasyErrorCategory::message(int code) const {
    return curl_easy_strerror(static_cast<CURLcode>(code));
}

const CurlMultiErrorCategory& CurlMultiErrorCategory::instance() {
    static const CurlMultiErrorCategory* inst = new CurlMultiErrorCategory();
    return *inst;
}

const char* CurlMultiErrorCategory::name() const noexcept {
    return "multi-error";
}

std::string CurlMultiErrorCategory::message(int code) const {
    return curl_multi_strerror(static_cast<CURLMcode>(code));
}

const HttpErrorCategory& HttpErrorCategory::instance() {
    static const HttpErrorCategory* inst = new HttpErrorCategory();
    return *inst;
}

const char* HttpErrorCategory::name() const noexcept {
    return "http-error";
}

// Exact statuses come first, then the ranges: 418 has no case and becomes "client error", 505
// becomes "server error".
std::string HttpErrorCategory::message(int code) const {
    switch (code) {
        case 400:
            return "bad request";
        case 401:
            return "unauthorized";
        case 402:
            return "payment required";
        case 403:
            return "forbidden";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 406:
            return "not acceptable";
        case 407:
            return "proxy authentication required";
        case 408:
            return "request timeout";
        case 409:
            return "conflict";
        case 500:
            return "internal server error";
        case 501:
            return "not implemented";
        case 502:
            return "bad gateway";
        case 503:
            return "service unavailable";
        case 504:
            return "gateway timeout";
        default:
            break;
    }
    // Must precede the 400 test, which 505 would pass as well. There is no upper bound, so 600
    // also lands here.
    if (code >= 500) return "server error";
    if (code >= 400) return "client error";
    return "not an error";
}

// Folds every status below 400 to 0, so 302 tests false just as 200 does and its number is lost,
// while 404 stays 404. The condition's message() then passes 0 and gets "not an error".
std::error_condition HttpErrorCategory::default_error_condition(int code) const noexcept {
    return std::error_condition(code >= 400 ? code : 0, *this);
}

const ResourceErrorCategory& ResourceErrorCategory::instance() {
    static const ResourceErrorCategory* inst = new ResourceErrorCategory();
    return *inst;
}

const char* ResourceErrorCategory::name() const noexcept {
    return "resource-error";
}

std::string ResourceErrorCategory::message(int code) const {
    switch (code) {
        case ReadFileError:
            return "Read file error";
        case WriteFileError:
            return "Write file error";
        default:
            return "Unknown error";
    }
}

std::error_condition networkCondition(int code) {
    return NetworkErrorCategory::instance().default_error_condition(code);
}

// CURLE_OK is 0, so the unchanged code already tests false on success.
std::error_condition easyCondition(int curlCode) {
    return CurlEasyErrorCategory::instance().default_error_condition(curlCode);
}

std::error_condition multiCondition(int curlMultiCode) {
    return CurlMultiErrorCategory::instance().default_error_condition(curlMultiCode);
}

std::error_condition httpCondition(int httpStatus) {
    return HttpErrorCategory::instance().default_error_condition(httpStatus);
}

std::error_condition resourceCondition(int code) {
    return ResourceErrorCategory::instance().default_error_condition(code);
}

}  // namespace Network
}  // namespace Varnok
