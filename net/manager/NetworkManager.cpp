#include "net/manager/NetworkManager.h"

#include "core/events/BusEventIds.h"
#include "net/curl/CurlClient.h"
#include "net/errors/NetworkErrors.h"
#include "net/errors/NetworkExceptions.h"
#include "net/manager/NetworkTimer.h"

#include "core/events/EventParams.h"
#include "core/thread/MainThreadQueue.h"

#include <boost/any.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <future>
#include <system_error>
#include <utility>

namespace Varnok {
namespace Network {

namespace {

void postNetworkError(const std::error_condition& condition,
                      const char* source = kFailureSourceNetworkThread) {
    EventParams params;
    params["error_condition"] = condition;
    params["source"] = std::string(source);
    MainThreadQueue::getInstance()->postEvent(BusEvent::kNetworkFailure, params);
}

std::atomic<std::thread::id>& networkThreadId() {
    static std::atomic<std::thread::id> id{std::thread::id()};
    return id;
}

}  // namespace

struct NetworkManager::WorkHolder {
    explicit WorkHolder(boost::asio::io_context& context) : guard(context.get_executor()) {}
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
};

NetworkManager* NetworkManager::getInstance() {
    // A constructor that throws leaves the static uninitialised: the next call tries again.
    static std::unique_ptr<NetworkManager> instance(new NetworkManager());
    return instance.get();
}

NetworkManager::NetworkManager() : m_ioContext(std::make_shared<boost::asio::io_context>()) {
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
        throw NetworkManagerException("Error initializing curl, network will not work");
    }
    // The TCP client is installed on the loop by its transport (setTcpClient).
    try {
        m_curlClient = std::make_shared<CurlClient>(m_ioContext);
        start();
    } catch (...) {
        curl_global_cleanup();
        throw;
    }
}

NetworkManager::~NetworkManager() {
    // HTTP sessions, easy handles and the multi handle are freed on the network thread, before
    // libcurl's global clean-up (and again here, as a no-op or with the loop stopped).
    std::shared_ptr<CurlClient> curlClient = getCurlClient();
    if (curlClient && m_running.load() && !isNetworkThread()) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        post([curlClient, done]() {
            curlClient->shutdown();
            done->set_value();
        });
        finished.wait_for(std::chrono::seconds(5));
    }
    if (m_running.exchange(false)) {
        {
            std::lock_guard<std::mutex> lock(m_workMutex);
            m_work.reset();
        }
        m_ioContext->stop();
        if (m_thread.joinable()) m_thread.join();
        m_ioContext->restart();
    }
    if (curlClient) curlClient->shutdown();
    curlClient.reset();
    curl_global_cleanup();
    std::shared_ptr<TcpClient> tcp;
    std::shared_ptr<CurlClient> curl;
    {
        std::lock_guard<std::mutex> lock(m_clientsMutex);
        tcp = std::move(m_tcpClient);
        curl = std::move(m_curlClient);
    }
    tcp.reset();
    curl.reset();
    m_ioContext.reset();
}

void NetworkManager::start() {
    if (m_running.exchange(true)) return;
    try {
        m_thread = std::thread([this]() { threadMain(); });
    } catch (...) {
        m_running.store(false);
        throw;
    }
}

void NetworkManager::threadMain() {
    networkThreadId().store(std::this_thread::get_id());
    while (m_running.load()) {
        {
            // The new guard exists before the previous one is released: the loop never runs
            // out of work here.
            auto work = std::make_unique<WorkHolder>(*m_ioContext);
            std::lock_guard<std::mutex> lock(m_workMutex);
            if (!m_running.load()) break;
            m_work.swap(work);
        }
        try {
            m_ioContext->run();
            // run() returns normally only once the loop has been stopped.
            m_ioContext->restart();
            break;
        } catch (const std::system_error& e) {
            postNetworkError(e.code().default_error_condition());
        } catch (const GameConnectionException&) {
            postNetworkError(networkCondition(NetworkThreadFailure), kFailureSourceGameConnection);
        } catch (const std::exception&) {
            postNetworkError(networkCondition(NetworkThreadFailure));
        }
        m_ioContext->restart();
    }
}

bool NetworkManager::isNetworkThread() const {
    return std::this_thread::get_id() == networkThreadId().load();
}

void NetworkManager::post(const std::function<void()>& task) {
    if (!m_running.load()) return;
    boost::asio::post(*m_ioContext, task);
}

std::unique_ptr<NetworkTimer> NetworkManager::createTimer() {
    return std::make_unique<NetworkTimer>(*m_ioContext);
}

std::shared_ptr<CurlClient> NetworkManager::getCurlClient() const {
    std::lock_guard<std::mutex> lock(m_clientsMutex);
    return m_curlClient;
}

void NetworkManager::setCurlClient(std::shared_ptr<CurlClient> client) {
    std::lock_guard<std::mutex> lock(m_clientsMutex);
    m_curlClient = std::move(client);
}

std::shared_ptr<TcpClient> NetworkManager::getTcpClient() const {
    std::lock_guard<std::mutex> lock(m_clientsMutex);
    return m_tcpClient;
}

void NetworkManager::setTcpClient(std::shared_ptr<TcpClient> client) {
    std::lock_guard<std::mutex> lock(m_clientsMutex);
    m_tcpClient = std::move(client);
}

void NetworkManager::urlEncode(const char* begin, const char* end, std::string& out, bool keepSlash) {
    static const char kHex[] = "0123456789ABCDEF";
    for (const char* p = begin; p != end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                     c == '.' || (c == '/' && keepSlash) || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
}

std::string NetworkManager::urlEncode(const std::string& text, bool keepSlash) {
    std::string out;
    out.reserve(text.size());
    urlEncode(text.data(), text.data() + text.size(), out, keepSlash);
    return out;
}

}  // namespace Network
}  // namespace Varnok
