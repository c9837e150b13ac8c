#pragma once
// Network-internal (includes libcurl): what libcurl points into for one easy handle. Owned by
// the client's handle table until the handle is cleaned up; sessions reach it through their
// ConnectionInfo.

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace Varnok {
namespace Network {

class CurlSession;

struct CurlHandleContext {
    /// Guards `session`: callbacks run under it, so detaching waits for a callback in progress.
    /// Recursive because a callback may end in the session's own destruction.
    std::recursive_mutex mutex;
    CurlSession* session = nullptr;
    int id = 0;
    /// True while the handle is in the multi handle (network thread only).
    bool inMulti = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    /// Request data of the transfer in flight; libcurl reads it while the transfer runs.
    std::vector<char> body;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;

    ~CurlHandleContext() {
        if (headers) curl_slist_free_all(headers);
        if (mime) curl_mime_free(mime);
    }
    void detach() {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        session = nullptr;
    }
};

}  // namespace Network
}  // namespace Varnok
