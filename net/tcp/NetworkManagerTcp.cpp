// The network manager's TCP factory: it forwards to the TCP client, created on first use.

#include "net/manager/NetworkManager.h"

#include "net/tcp/TcpClient.h"
#include "net/tcp/TcpSession.h"

#include <mutex>

namespace Varnok {
namespace Network {

std::shared_ptr<TcpSession> NetworkManager::createTcpSession(const std::string& host, int port,
                                                             AmfSessionHandler& handler) {
    std::shared_ptr<TcpClient> client;
    {
        static std::mutex creation;
        std::lock_guard<std::mutex> lock(creation);
        client = getTcpClient();
        if (!client) {
            client = std::make_shared<TcpClient>(getIoContextPtr());
            setTcpClient(client);
        }
    }
    return client->createSession(host, port, handler);
}

}  // namespace Network
}  // namespace Varnok
