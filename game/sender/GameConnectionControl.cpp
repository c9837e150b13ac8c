// Opening the game connection, the game-level "enter", the re-entry and the reset.

#include "core/events/BusEventIds.h"
#include "game/sender/CommandSender.h"

#include <exception>

#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/GameClient.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/quests/TutorialManager.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "net/errors/NetworkErrors.h"
#include "resources/ResourceManager.h"

namespace {

// Builds event 17 in the form the connection keeper counts: the source string marks the failure as
// the game connection's own.
void postGameConnectionFailure(const std::error_condition& condition) {
    EventParams params;
    params["error_condition"] = condition;
    params["source"] = std::string(Varnok::Network::kFailureSourceGameConnection);
    Model::getInstance()->post(BusEvent::kNetworkFailure, params);
}

}  // namespace

void sendEnterCommand(int env, const std::string& cid, const std::string& key, const std::string& lang) {
    core::Amf command;
    command["cmd"] = "enter";
    command["env"] = env;
    command["cid"] = cid;
    command["key"] = key;
    command["lang"] = lang;
    command["ccid"] = LocalSettings::getCcid();
    command["version"] = Platform::getAppVersion();
    command["mobile"] = Platform::getDeviceType();
    command["idfv"] = Platform::getVendorId();
    command["mac"] = Platform::getDeviceId();
    command["raw_push_token"] = "";
    command["device_info"] = Platform::getDeviceModel();

    core::Amf shown = command;
    shown["key"] = "********";
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kGeneral, "sendEnterAmf", shown.dump());
    CommandSender::getInstance()->send(command, false);
}

void CommandSender::connectGameServer() {
    if (!m_session) return;
    const SessionDescriptor& session = *m_session;
    // Copied into locals because the TCP callback captures them and runs later, once the
    // connection has opened, when this method's session reference is gone.
    const int env = session.getInt(SessionDescriptor::Env);
    const std::string cid = session.getString(SessionDescriptor::Cid);
    const std::string key = session.getString(SessionDescriptor::Key);
    const std::string lang = session.getString(SessionDescriptor::Lang);

    std::shared_ptr<Varnok::Network::GameClient> client;
    if (LocalSettings::isTcpDisabled() || LocalSettings::isTcpTemporarilyDisabled()) {
        try {
            client =
                std::make_shared<Varnok::Network::CurlGameClient>(session.getString(SessionDescriptor::Http));
        } catch (const std::exception& e) {
            // No connection could even be made: the keeper hears it like any connection failure.
            Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors,
                                                      "CommandSender::connectGameServer", e.what());
            // The CurlGameClient constructor throws when a session cannot be created, so
            // m_gameClient keeps its former value and no ping timer is started.
            postGameConnectionFailure(Varnok::Network::networkCondition(Varnok::Network::SessionFailed));
            return;
        }
        m_gameClient = client;
        sendEnterCommand(env, cid, key, lang);
    } else {
        // create() catches a failed session creation itself, posts event 17 and still returns a
        // client. The enter waits for the connection here, whereas the HTTP branch sends it at
        // once.
        client = Varnok::Network::TcpGameClient::create(
            session.getString(SessionDescriptor::Host), session.getInt(SessionDescriptor::Port),
            [env, cid, key, lang]() { sendEnterCommand(env, cid, key, lang); });
        m_gameClient = client;
    }
    // Needs a client already owned by a shared_ptr, since it calls shared_from_this. Over TCP the
    // count starts before the connection opens: with a period of 30001 ms and no message, the ping
    // is due after about 30 s and the time-out after about 60 s, so a connection that hangs while
    // opening is reported too.
    client->startPingTimer();
    if (LocalSettings::isBackgroundDownloadEnabled())
        Varnok::Network::BackgroundDownloader::getInstance()->resume();
}

void CommandSender::reset(int reason) {
    Varnok::Network::BackgroundDownloader::getInstance()->stop();
    // Must come before the pointer is released: a pending ping wait holds its own shared_ptr, so
    // dropping m_gameClient alone would leave the client and its keep-alive running.
    if (m_gameClient) m_gameClient->disconnect();
    m_session.reset();
    m_gameClient.reset();
    m_pending.clear();

    CommandsManager::getInstance()->clear();
    FightModel::getInstance()->reset();
    TutorialManager::getInstance()->stop();
    SeaFightModel::getInstance()->reset();

    const char* text = nullptr;
    // Reasons 0 and 2 also reset the resource manager and the server time, while 1 keeps both.
    // Another value clears no more than 1 does and posts the event without "reason", so listeners
    // must allow for its absence.
    switch (reason) {
        case 0:
            ResourceManager::getInstance()->reset();
            m_serverTime = 0.0;
            text = "resetWithLogout";
            break;
        case 1:
            text = "newLoginAndOldData";
            break;
        case 2:
            ResourceManager::getInstance()->reset();
            m_serverTime = 0.0;
            text = "newLoginAndNewData";
            break;
        default:
            break;
    }
    // Numbering can restart at 1 only because m_pending was emptied above: a leftover entry 1
    // would be matched with the reply to the new command 1.
    m_nextSeq = 1;
    EventParams params;
    if (text) params["reason"] = std::string(text);
    Model::getInstance()->post(BusEvent::kConnectionReset, params);
}

void CommandSender::reenter() {
    ScriptClient::getInstance()->reenter();
}
