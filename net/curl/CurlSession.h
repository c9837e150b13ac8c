#pragma once
// The session of one libcurl easy handle: sets the options every HTTP request shares, turns
// each message of the send queue into one request on the curl client's multi handle (an empty
// body is a GET, any other a POST), and turns the end of that request into the session's
// completion. What happens to reply bytes, progress and the end of a transfer is the
// subclasses' business.

#include "net/curl/CurlClient.h"
#include "net/session/Session.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace Varnok {
namespace Network {

class CurlSession : public Session {
public:
    /// Throws SessionException "Curl easy handle is not init" when the connection has no handle.
    /// octetStream selects the request headers ("Content-Type: application/octet-stream" and
    /// "Connection: keep-alive", else "Content-Type: application/x-www-form-urlencoded"); the
    /// cookies (name=value) go into one Cookie text "a=1;b=2;" sent with every request.
    CurlSession(SessionManager& manager, SessionHandler& handler, CurlClient& client, int id,
                const ConnectionInfo& connection, const std::vector<std::string>& cookies, bool octetStream,
                bool progress);
    ~CurlSession() override;

    void finish(std::error_condition& condition) override;
    std::error_condition shutdown() override;
    std::error_condition start() override;
    std::error_condition write(const std::vector<char>& message) override;
    const std::string& description() const override;

    /// One block of reply body; any count but `length` fails the transfer (libcurl error 23).
    virtual std::size_t onData(const char* data, std::size_t length) = 0;
    /// Never called by a transfer.
    virtual std::size_t onExtraData(const char* data, std::size_t length) = 0;
    /// Nonzero aborts the transfer (libcurl error 42).
    virtual int onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded) = 0;
    /// The subclass's last word on a finished transfer; may change the condition.
    virtual void onTransferEnd(std::error_condition& condition) = 0;

    /// Queues a form request: key=value pairs joined by '&', both percent-encoded. No fields
    /// give an empty body, which goes out as a GET.
    void sendForm(const std::unordered_map<std::string, std::string>& fields);
    /// Queues a multipart form POST, run on the multi handle like every other request: each
    /// field a text part, `data` (when not empty) the part `partName`. libcurl's own multipart
    /// content type goes out (the session's header list is not applied).
    void postMultipart(const std::unordered_map<std::string, std::string>& fields,
                       const std::string& partName, const std::vector<char>& data);

    /// A transfer slower than bytesPerSecond for `seconds` fails (curl's low-speed limit; 0 turns
    /// it off, as at construction). Set before the request is queued.
    void setLowSpeedLimit(long bytesPerSecond, long seconds);

    /// Cookie name -> value (from the constructor, updated by AMF replies).
    std::map<std::string, std::string>& getCookies() { return m_cookies; }
    /// The HTTP status of the current or last reply; 0 before one has arrived. Network thread.
    long getResponseCode() const;
    /// The value of a header of the current or last reply ("" when absent). Network thread.
    std::string getResponseHeader(const char* name) const;
    /// libcurl's error text of the last failed transfer.
    std::string getErrorText() const { return m_connection.errorText(); }

protected:
    const ConnectionInfo& connection() const { return m_connection; }
    /// After this no libcurl callback reaches the session (waits for one in progress). Every
    /// concrete session calls it first thing in its destructor, before its own members go.
    void detachCallbacks();
    /// Ends the transfer in flight at once with "easy-error" 42 (as a progress abort would).
    void abortTransfer();

private:
    bool m_octetStream;
    ConnectionInfo m_connection;
    std::weak_ptr<CurlClient> m_client;
    std::map<std::string, std::string> m_cookies;
    bool m_progress;

    // Multipart requests waiting in the send queue, by their queued marker's buffer address.
    std::mutex m_multipartMutex;
    std::unordered_map<const char*, void*> m_multipart;
};

}  // namespace Network
}  // namespace Varnok
