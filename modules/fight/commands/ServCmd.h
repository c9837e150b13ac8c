#pragma once
// A request to the server that is itself a command: when its queue runs it, it sends its
// envelope through the commands manager and waits; the reply completes it ("status" true) or
// runs its fault handling, which completes it too.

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
    /// The reply of the request's number arrived.
    virtual void onReply(std::shared_ptr<BaseEvent> reply);
    /// The request failed (a reply without a true "status", or the sender refused it).
    virtual void onFault();

    int getSeq() const { return m_seq; }
    const core::Amf& getRequest() const { return m_request; }

protected:
    int m_seq = 0;
    core::Amf m_request;
};
