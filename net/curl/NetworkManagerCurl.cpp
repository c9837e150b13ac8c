// The network manager's HTTP factories: they forward to the curl client.

#include "net/manager/NetworkManager.h"

#include "net/curl/AmfCurlSession.h"
#include "net/curl/CurlClient.h"
#include "net/curl/HandledCurlSession.h"
#include "net/curl/LuaSrvSession.h"
#include "net/download/Downloader.h"
#include "net/errors/NetworkExceptions.h"
#include "net/session/SessionManager.h"

#include <curl/curl.h>

namespace Varnok {
namespace Network {

namespace {

std::shared_ptr<CurlClient> requireCurlClient(const NetworkManager& manager) {
    auto client = manager.getCurlClient();
    if (!client) throw CurlException("Unable to create curl easy handle");
    return client;
}

}  // namespace

std::shared_ptr<AmfCurlSession> NetworkManager::createAmfSession(const std::string& url,
                                                                 AmfSessionHandler& handler,
                                                                 const std::vector<std::string>& cookies,
                                                                 bool octetStream) {
    return requireCurlClient(*this)->createAmfSession(url, handler, cookies, octetStream);
}

std::shared_ptr<LuaSrvSession> NetworkManager::createStreamSession(const std::string& url,
                                                                   AmfSessionHandler& handler) {
    return requireCurlClient(*this)->createStreamSession(url, handler);
}

std::shared_ptr<HandledCurlSession> NetworkManager::createHandledSession(const std::string& url,
                                                                         CurlSessionHandler& handler,
                                                                         std::vector<std::string> cookies,
                                                                         bool octetStream, int resumeOffset) {
    return requireCurlClient(*this)->createHandledSession(url, handler, std::move(cookies), octetStream,
                                                          resumeOffset);
}

std::shared_ptr<AmfCurlSession> NetworkManager::createCurlEasy(const AmfSessionFactory& factory,
                                                               const std::string& url,
                                                               AmfSessionHandler& handler,
                                                               const std::vector<std::string>& cookies,
                                                               bool octetStream) {
    auto client = requireCurlClient(*this);
    if (!factory) throw std::bad_function_call();
    // Peer and host-name verification are part of every handle the client prepares.
    ConnectionInfo info = client->createEasyHandle(url, 0, 0);
    auto manager = client->getSessionManager();
    auto session =
        factory(handler, *manager, *client, CurlClient::sessionIdOf(info), info, cookies, octetStream);
    return client->registerSession(session);
}

std::shared_ptr<Downloader> NetworkManager::getDownloader() {
    static std::shared_ptr<Downloader> downloader = std::make_shared<Downloader>(m_ioContext, 5);
    return downloader;
}

}  // namespace Network
}  // namespace Varnok
