#pragma once
// A request to the server that is itself a command: when its queue runs it, it sends its
// envelope through the commands manager and waits; the reply completes it ("status" true) or
// runs its fault handling, which completes it too. A request never times out.

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "modules/fight/commands/BaseCmd.h"

class ServCmd : public BaseCmd {
public:
    /// `request` is the envelope {"cmd": name, arguments...}, copied.
    ServCmd(const std::string& name, const core::Amf& request);

    /// Takes the next command number, marks the envelope "urgent"/"async" and sends it.
    void execute() override;
    /// The reply of the request's number arrived: complete with a true "status", else onFault.
    virtual void onReply(std::shared_ptr<BaseEvent> reply);
    /// Success: logs ">> RESULT: <name> -seq=N" with the reply, then completes.
    void complete() override;
    /// The request failed (a reply without a true "status", or the sender refused it): logs
    /// "FAULT: <name> -seq=N" with the reply, then completes, so that its queue goes on.
    virtual void onFault();

    int getSeq() const { return m_seq; }
    const core::Amf& getRequest() const { return m_request; }

protected:
    /// A log line of the category: the text with the name and the number, the reply as message.
    void logReply(int category, const char* text) const;

    int m_seq = 0;
    core::Amf m_request;
};

/// The base of the fight's requests: valid while the fight model is active.
class FightServCmd : public ServCmd {
public:
    using ServCmd::ServCmd;
    bool isValid() override;
};
