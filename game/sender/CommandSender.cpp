/*
 * Turns a command into the envelope that the game connection sends, numbers it and remembers it as
 * pending. send checks in a fixed order: sink, session, gates and, after logging, the connection.
 * A return before the last step leaves the counter and the pending map as they were.
 */
#include "game/sender/CommandSender.h"

#include <utility>

#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/gates/CommandGates.h"
#include "game/sender/GameClient.h"

namespace {

CommandSender* g_commandSender = nullptr;

CommandSender::SendSink& sendSink() {
    static CommandSender::SendSink sink;
    return sink;
}

bool flagSet(const core::Amf& envelope, const char* name) {
    const core::Amf* member = envelope.find(name);
    return member && member->toBool();
}

}  // namespace

CommandSender* CommandSender::getInstance() {
    if (!g_commandSender) g_commandSender = new CommandSender();
    return g_commandSender;
}

void CommandSender::destroyInstance() {
    // The pointer is cleared before the delete, so a getInstance call made during the teardown
    // creates a new object instead of returning the dying one.
    CommandSender* instance = g_commandSender;
    g_commandSender = nullptr;
    delete instance;
}

CommandSender::~CommandSender() {
    if (m_gameClient) m_gameClient->disconnect();
    m_pending.clear();
    m_gameClient.reset();
    m_session.reset();
}

void CommandSender::setSession(std::unique_ptr<SessionDescriptor> session) {
    m_session = std::move(session);
}

double CommandSender::update(float dt) {
    m_serverTime += dt;
    return m_serverTime;
}

int CommandSender::send(const core::Amf& command, bool silent) {
    if (sendSink()) return sendSink()(command, silent);

    // Not entered into the game: nothing is sent, shown or logged.
    if (!m_session) return -1;

    const core::Amf* cmd = command.find("cmd");
    const std::string name = cmd ? cmd->toString() : std::string();
    if (isRefusedByCommandGates(name)) return -1;

    core::Amf envelope = command;
    envelope["xxx"] = Platform::getDeviceType();

    // A ping carries no "seq", keeps its flags and is not logged.
    if (name != "ping") {
        envelope["seq"] = m_nextSeq;
        const bool urgent = flagSet(envelope, "urgent");
        const bool async = flagSet(envelope, "async");
        envelope.erase("urgent");
        envelope.erase("async");
        // If both flags are set, "urgent" wins.
        const char* mode = urgent ? "urgent" : (async ? "async" : "sync");
        // Masking works on a copy made for the log; the envelope that is sent keeps its real
        // values.
        core::Amf logged = Varnok::Log::maskSecrets(envelope);
        // The text of a complaint or of a line handed to the mentors stays out of the log.
        if ((name == "complain" || name == "addMentorsTicketFromChat") && logged.hasKey("msg"))
            logged["msg"].setString(Varnok::Log::kMaskedValue);
        Varnok::Log::Logger::getInstance()->write(
            Varnok::Log::Category::kCommands,
            formatString("<< CMD: %s %s", name + " -" + mode, "-seq=" + std::to_string(m_nextSeq)),
            logged.dump());
    }

    if (!m_gameClient) return -1;

    m_gameClient->send(envelope);
    // A ping uses up a number too, though it carries none: after a command with seq 7, a ping
    // returns 8 and the next command gets seq 9.
    m_pending.emplace(m_nextSeq, PendingCommand{envelope, silent});
    return m_nextSeq++;
}

void CommandSender::setSendSink(SendSink sink) {
    sendSink() = std::move(sink);
}
