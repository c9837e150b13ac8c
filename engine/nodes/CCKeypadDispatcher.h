#pragma once
// Registrations of keypad delegates. Nothing delivers keys through it: keys reach the client over
// the event bus. Main thread only.

#include <memory>
#include <vector>

#include "engine/nodes/CCTouch.h"

namespace cocos2d {

class CCKeypadHandler {
public:
    /// Null when initialisation fails.
    static std::shared_ptr<CCKeypadHandler> create(const std::shared_ptr<CCKeypadDelegate>& delegate);
    virtual ~CCKeypadHandler() = default;
    virtual bool initWithDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate);

    std::shared_ptr<CCKeypadDelegate> getDelegate() const { return m_delegate; }

private:
    std::shared_ptr<CCKeypadDelegate> m_delegate;
};

class CCKeypadDispatcher {
public:
    static std::shared_ptr<CCKeypadDispatcher> getInstance();

    void addDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate);
    void forceAddDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate);
    void forceRemoveDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate);

    const std::vector<std::shared_ptr<CCKeypadHandler>>& getHandlers() const { return m_handlers; }

private:
    std::vector<std::shared_ptr<CCKeypadHandler>> m_handlers;
    std::vector<std::shared_ptr<CCKeypadDelegate>> m_handlersToAdd;
    std::vector<std::shared_ptr<CCKeypadDelegate>> m_delegatesToRemove;
    bool m_locked = false;  // nothing sets it: no dispatch runs through this object
};

}  // namespace cocos2d
