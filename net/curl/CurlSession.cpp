#include "net/curl/CurlSession.h"

#include "net/curl/CurlHandleContext.h"
#include "net/errors/NetworkErrors.h"
#include "net/errors/NetworkExceptions.h"
#include "net/manager/NetworkManager.h"

#include <curl/curl.h>

#include <cctype>

namespace Varnok {
namespace Network {

namespace {

std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* context = static_cast<CurlHandleContext*>(userp);
    std::lock_guard<std::recursive_mutex> lock(context->mutex);
    if (!context->session) return 0;  // the session is gone: the transfer fails
    return context->session->onData(data, size * count);
}

int progressCallback(void* userp, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                     curl_off_t uploaded) {
    auto* context = static_cast<CurlHandleContext*>(userp);
    std::lock_guard<std::recursive_mutex> lock(context->mutex);
    if (!context->session) return 1;
    return context->session->onProgress(static_cast<double>(downloadTotal), static_cast<double>(downloaded),
                                        static_cast<double>(uploadTotal), static_cast<double>(uploaded));
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

}  // namespace

CurlSession::CurlSession(SessionManager& manager, SessionHandler& handler, CurlClient& client, int id,
                         const ConnectionInfo& connection, const std::vector<std::string>& cookies,
                         bool octetStream, bool progress)
    : Session(manager, handler, id), m_octetStream(octetStream), m_progress(progress) {
    if (!connection.handle || !connection.context) throw SessionException("Curl easy handle is not init");
    m_connection = connection;
    m_client = client.weak_from_this();
    CURL* easy = static_cast<CURL*>(m_connection.handle);
    CurlHandleContext* context = m_connection.context.get();

    curl_easy_setopt(easy, CURLOPT_URL, m_connection.url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, context);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, context->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &progressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, context);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 0L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 0L);
    if (m_progress) curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

    std::string cookieText;
    for (const auto& cookie : cookies) {
        cookieText += cookie;
        cookieText += ';';
        // Exactly "name=value" with a non-empty value enters the table.
        const std::size_t eq = cookie.find('=');
        if (eq != std::string::npos && cookie.find('=', eq + 1) == std::string::npos &&
            eq + 1 < cookie.size())
            m_cookies[cookie.substr(0, eq)] = cookie.substr(eq + 1);
    }
    if (!cookieText.empty()) curl_easy_setopt(easy, CURLOPT_COOKIE, cookieText.c_str());

    curl_slist* headers = nullptr;
    if (m_octetStream) {
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        headers = curl_slist_append(headers, "Connection: keep-alive");
    } else {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    }
    {
        std::lock_guard<std::recursive_mutex> lock(context->mutex);
        if (context->headers) curl_slist_free_all(context->headers);
        context->headers = headers;
        context->session = this;
    }
}

void CurlSession::detachCallbacks() {
    m_connection.context->detach();
}

void CurlSession::abortTransfer() {
    if (auto client = m_client.lock()) client->abortTransfer(m_connection.handle);
}

CurlSession::~CurlSession() {
    // libcurl may still be running the transfer: after this no callback reaches the session,
    // and the handle with everything it points into is freed on the network thread.
    detachCallbacks();
    if (auto client = m_client.lock()) client->removeHandle(m_connection);
    std::lock_guard<std::mutex> lock(m_multipartMutex);
    for (auto& entry : m_multipart) curl_mime_free(static_cast<curl_mime*>(entry.second));
    m_multipart.clear();
    m_cookies.clear();
}

std::error_condition CurlSession::start() {
    return {};
}

std::error_condition CurlSession::shutdown() {
    // Multipart requests still queued are dropped with the queue.
    std::lock_guard<std::mutex> lock(m_multipartMutex);
    for (auto& entry : m_multipart) curl_mime_free(static_cast<curl_mime*>(entry.second));
    m_multipart.clear();
    return {};
}

const std::string& CurlSession::description() const {
    return m_connection.url;
}

std::error_condition CurlSession::write(const std::vector<char>& message) {
    auto client = m_client.lock();
    if (!client) return networkCondition(SessionFailed);
    CURL* easy = static_cast<CURL*>(m_connection.handle);
    CurlHandleContext* context = m_connection.context.get();

    // Only web addresses are fetched. A URL without a scheme (an empty base) would otherwise be
    // guessed as a host name; it fails through the normal completion path instead.
    const std::string& url = m_connection.url;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        client->failTransfer(getId(),
                             easyCondition(url.empty() ? CURLE_URL_MALFORMAT : CURLE_UNSUPPORTED_PROTOCOL));
        return {};
    }

    curl_mime* mime = nullptr;
    if (message.size() == 1) {
        std::lock_guard<std::mutex> lock(m_multipartMutex);
        auto it = m_multipart.find(message.data());
        if (it != m_multipart.end()) {
            mime = static_cast<curl_mime*>(it->second);
            m_multipart.erase(it);
        }
    }
    // The handle is out of the multi handle here, so its options and data may change.
    if (mime) {
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        std::lock_guard<std::recursive_mutex> lock(context->mutex);
        if (context->mime) curl_mime_free(context->mime);
        context->mime = mime;
    } else {
        if (!message.empty()) {
            {
                std::lock_guard<std::recursive_mutex> lock(context->mutex);
                context->body = message;
            }
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(context->body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, context->body.data());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, context->headers);
    }
    client->addHandle(easy);
    return {};
}

void CurlSession::finish(std::error_condition& condition) {
    curl_easy_setopt(static_cast<CURL*>(m_connection.handle), CURLOPT_HTTPGET, 1L);
    onTransferEnd(condition);
    if (condition) reportError(condition);
    if (isOpen()) onWriteDone();
}

void CurlSession::sendForm(const std::unordered_map<std::string, std::string>& fields) {
    std::string body;
    bool first = true;
    for (const auto& field : fields) {
        if (!first) body += '&';
        first = false;
        NetworkManager::urlEncode(field.first.data(), field.first.data() + field.first.size(), body);
        body += '=';
        NetworkManager::urlEncode(field.second.data(), field.second.data() + field.second.size(), body);
    }
    sendBytes(body.data(), body.size());
}

void CurlSession::postMultipart(const std::unordered_map<std::string, std::string>& fields,
                                const std::string& partName, const std::vector<char>& data) {
    curl_mime* mime = curl_mime_init(static_cast<CURL*>(m_connection.handle));
    if (!mime) {
        reportError(easyCondition(CURLE_OUT_OF_MEMORY));
        return;
    }
    for (const auto& field : fields) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, field.first.c_str());
        curl_mime_data(part, field.second.data(), field.second.size());
    }
    if (!data.empty()) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, partName.c_str());
        curl_mime_data(part, data.data(), data.size());
    }
    // A one-byte marker stands for the request in the send queue; write() finds the form by
    // the marker's buffer, which moving the vector into the queue keeps.
    std::vector<char> marker(1, 'M');
    {
        std::lock_guard<std::mutex> lock(m_multipartMutex);
        m_multipart[marker.data()] = mime;
    }
    enqueue(std::move(marker));
}

void CurlSession::setLowSpeedLimit(long bytesPerSecond, long seconds) {
    CURL* easy = static_cast<CURL*>(m_connection.handle);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, bytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
}

long CurlSession::getResponseCode() const {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_connection.handle), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string CurlSession::getResponseHeader(const char* name) const {
    struct curl_header* header = nullptr;
    if (curl_easy_header(static_cast<CURL*>(m_connection.handle), name, 0, CURLH_HEADER, -1, &header) !=
            CURLHE_OK ||
        !header || !header->value)
        return std::string();
    return header->value;
}

}  // namespace Network
}  // namespace Varnok
