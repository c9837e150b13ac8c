#pragma once
// Watches the game connection while the player is in the game and walks the player through
// its failures: the lost-connection dialog, the re-entry through the account endpoint, the
// fall-back from TCP to HTTP when a re-entry over TCP fails, and the way back to the login
// screen when the game data changed meanwhile. The world creates one and replaces it on every
// restart. Main thread only.
//
// Bus events in: 17 {"error_condition", "source"} (only the game connection's and the re-entry's
// own failures count), 275 (signed in elsewhere), 276 {"event": EnterReply}, 278 {"event": the
// account enter record}. Out: 387 (the connection is back after a re-entry).

#include <string>
#include <system_error>

#include <boost/optional.hpp>

#include "core/events/EventListener.h"

class ConnectionKeeper : public EventListener {
public:
    enum State : int {
        kNotStarted = 0,
        kConnected = 1,
        kConnectionLost = 2,  // the restore dialog is up
        kReentering = 3,      // a new enter request is on its way
    };
    /// Subscribes to 278, 275, 276 and 17 on the global bus.
    ConnectionKeeper();
    ~ConnectionKeeper() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Called by the world right after it first opens the game connection.
    void start();
    void setConnected();
    /// A failure of the game connection (session error, ping time-out); the game clients call
    /// it on the main thread, once per failure.
    virtual void onNetworkError(const std::error_condition& condition);
    /// Starts a re-entry ("Восстановить", and the TCP-to-HTTP fall-back).
    void reconnect();

    void showRestoreDialog(const std::string& text);
    void showConnectionLost(const std::error_condition& condition);
    void confirmReturnToLogin(const std::string& text);
    void showGameDataChangedDialog();

    /// "\n" + "Описание ошибки: " + message + "\n" + "Код ошибки: (" + category + ", " + value + ")".
    static std::string describeError(const std::error_condition& condition);

    int getState() const { return m_state; }
    const boost::optional<std::string>& getOldConfigVersion() const { return m_oldConfigVersionOptional; }
    bool isHttpFallbackTried() const { return m_httpFallbackTried; }

private:
    void onEnterReply(const EventParams& params);
    void onAccountEnter(const EventParams& params);
    static void hideLoader();

    int m_state = kNotStarted;
    boost::optional<std::string> m_oldConfigVersionOptional;
    bool m_httpFallbackTried = false;
};
