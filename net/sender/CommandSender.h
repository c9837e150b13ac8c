#pragma once

#include <functional>

namespace core {
class Amf;
}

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

private:
    CommandSender() = default;
    ~CommandSender() = default;

    friend int getNextCommandSeq();
    friend double getServerTime();

    int m_nextSeq = 1;
    double m_serverTime = 0.0;
};
