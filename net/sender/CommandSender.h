#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

class BaseEvent;

// The one object through which every game command reaches the server.
class CommandSender {
public:
    // Receiver of every command in place of the connection (tests install one).
    using SendSink = std::function<int(const core::Amf& command, bool silent)>;

    static CommandSender* getInstance();

    // Sends one command; returns its sequence number, or -1 when it was not sent.
    // The caller's object is not changed.
    int send(const core::Amf& command, bool silent);

    // While a sink is installed, send() hands every command to it and returns its result.
    static void setSendSink(SendSink sink);

    // ---- response routing (ResponseRouting.cpp) ----
    // A command handed to the connection and not yet answered.
    struct PendingCommand {
        core::Amf envelope;  // as sent: "xxx" and "seq" added, "urgent" and "async" removed
        bool silent = false; // the server's error is not shown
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

private:
    CommandSender() = default;
    ~CommandSender() = default;

    friend int getNextCommandSeq();
    friend double getServerTime();

    int m_nextSeq = 1;
    std::map<int, PendingCommand> m_pending;
    double m_serverTime = 0.0;
};
