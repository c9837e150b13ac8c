#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "protocol/session/SessionDescriptor.h"

class BaseEvent;

namespace Varnok {
namespace Network {
class GameClient;
}
}  // namespace Varnok

// The one object through which every game command reaches the server.
class CommandSender {
public:
    // Receiver of every command in place of the connection (tests install one).
    using SendSink = std::function<int(const core::Amf& command, bool silent)>;

    static CommandSender* getInstance();
    // Destroys the instance (the game connection is told to disconnect first); the next
    // getInstance() makes a fresh one.
    static void destroyInstance();

    // Sends one command; returns its sequence number, or -1 when it was not sent.
    // The caller's object is not changed. Refused (-1, nothing kept, counter unchanged): before
    // the first accepted enter, by a command gate (with its alert), without a game connection
    // (after the "<< CMD" record). "xxx" is added; every command but "ping" is numbered ("seq")
    // and logged with secret fields masked; "urgent" and "async" only choose the log label.
    int send(const core::Amf& command, bool silent);

    // The connection data of the current game entry; null before the first accepted enter and
    // after a reset. While it is null no command is sent.
    void setSession(std::unique_ptr<SessionDescriptor> session);
    const std::unique_ptr<SessionDescriptor>& getSession() const { return m_session; }

    // The e-mail of the signed-in account (the saved login hands it over).
    void setAccountEmail(const std::string& email) { m_accountEmail = email; }
    const std::string& getAccountEmail() const { return m_accountEmail; }

    // The current game connection; null until it is opened and after a reset.
    void setGameClient(std::shared_ptr<Varnok::Network::GameClient> client) {
        m_gameClient = std::move(client);
    }
    const std::shared_ptr<Varnok::Network::GameClient>& getGameClient() const { return m_gameClient; }

    // Advances the server clock by dt seconds (once per frame) and returns it.
    double update(float dt);
    // The number the next numbered command gets.
    int getNextSeq() const { return m_nextSeq; }

    // While a sink is installed, send() hands every command to it and returns its result.
    static void setSendSink(SendSink sink);

    // ---- response routing (ResponseRouting.cpp) ----
    // A command handed to the connection and not yet answered.
    struct PendingCommand {
        core::Amf envelope;   // as sent: "xxx" and "seq" added, "urgent" and "async" removed
        bool silent = false;  // the server's error is not shown
    };
    using EventBatch = std::shared_ptr<std::vector<std::shared_ptr<BaseEvent>>>;
    // Shows a failed command's error: title, text. Installed by the main screen.
    using AlertHook = std::function<void(const std::string& title, const std::string& text)>;

    // Records a command awaiting its response (an existing entry of that number stays).
    void addPending(int seq, const core::Amf& envelope, bool silent);
    const std::map<int, PendingCommand>& getPending() const { return m_pending; }
    // Routes one message of the game server: the reply to its pending command and its events
    // become bus events 19. Main thread only.
    void onResponse(const core::Amf& message);
    // Posts bus event 19 {"evt": event, "pack": batch}.
    static void postServerEvent(const std::shared_ptr<BaseEvent>& event, const EventBatch& batch);
    static void setAlertHook(AlertHook hook);

    // ---- game connection control (GameConnectionControl.cpp) ----
    /// Opens the game connection from the session descriptor (HTTP while TCP is disabled or
    /// temporarily disabled, else TCP) and sends "enter" (over TCP once the connection opened).
    /// Without a descriptor nothing happens.
    void connectGameServer();
    /// Drops the connection state: 0 logout, 1 new login with the loaded data, 2 new login that
    /// loads the data again.
    void reset(int reason);
    /// Asks the account client to repeat the enter request with the stored user.
    void reenter();

private:
    CommandSender() = default;
    ~CommandSender();
    CommandSender(const CommandSender&) = delete;
    CommandSender& operator=(const CommandSender&) = delete;

    friend int getNextCommandSeq();
    friend double getServerTime();

    int m_nextSeq = 1;
    std::string m_accountEmail;
    std::unique_ptr<SessionDescriptor> m_session;
    std::shared_ptr<Varnok::Network::GameClient> m_gameClient;
    std::map<int, PendingCommand> m_pending;
    double m_serverTime = 0.0;
};

/// Builds, logs (the key masked) and sends the game-level "enter" command.
void sendEnterCommand(int env, const std::string& cid, const std::string& key, const std::string& lang);
