#pragma once
// Touch dispatch: every registered delegate receives each whole touch set, in ascending priority
// (equal priorities in registration order); nothing is swallowed. Registrations changed from
// inside a delegate's touch callback wait until the dispatch of that set ends. Main thread only.

#include <memory>
#include <vector>

#include "engine/nodes/CCTouch.h"

namespace cocos2d {

/// The interface the GL view calls.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& touches) = 0;
    virtual void touchesMoved(const TouchSet& touches) = 0;
    virtual void touchesEnded(const TouchSet& touches) = 0;
    virtual void touchesCancelled(const TouchSet& touches) = 0;
    virtual void broadcastSignal() = 0;
    virtual void broadcastValue1(unsigned int value) = 0;
    virtual void broadcastValue2(unsigned int value) = 0;
    virtual void touchesHover(const TouchSet& touches) = 0;
    virtual void touchesWheel(const TouchSet& touches) = 0;
};

class CCTouchHandler {
public:
    virtual ~CCTouchHandler() = default;
    virtual bool initWithDelegate(const std::shared_ptr<CCTouchDelegate>& delegate, int priority);

    std::shared_ptr<CCTouchDelegate> getDelegate() const { return m_delegate; }
    int getPriority() const { return m_priority; }
    int getEnabledSelectors() const { return m_enabledSelectors; }

protected:
    std::shared_ptr<CCTouchDelegate> m_delegate;
    int m_priority = 0;
    int m_enabledSelectors = 0;
};

class CCStandardTouchHandler : public CCTouchHandler {
public:
    /// Null when initialisation fails.
    static std::shared_ptr<CCStandardTouchHandler> create(const std::shared_ptr<CCTouchDelegate>& delegate,
                                                          int priority);
    bool initWithDelegate(const std::shared_ptr<CCTouchDelegate>& delegate, int priority) override;
};

class CCTouchDispatcher : public EGLTouchDelegate {
public:
    using HandlerList = std::vector<std::shared_ptr<CCTouchHandler>>;

    /// Created on first use, kept until process exit.
    static std::shared_ptr<CCTouchDispatcher> getInstance();

    CCTouchDispatcher();
    ~CCTouchDispatcher() override;

    void addStandardDelegate(const std::shared_ptr<CCTouchDelegate>& delegate, int priority);
    void removeDelegate(const std::shared_ptr<CCTouchDelegate>& delegate);
    void removeAllDelegates();
    /// Appends the handler (unless that object is already listed) and re-sorts by priority.
    void forceAddHandler(const std::shared_ptr<CCTouchHandler>& handler, HandlerList& list);
    void forceRemoveDelegate(const std::shared_ptr<CCTouchDelegate>& delegate);

    /// Delivers the set to every handler with the operation of kindTable[index].
    void touches(const TouchSet& touches, int index);

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void broadcastSignal() override;
    void broadcastValue1(unsigned int value) override;
    void broadcastValue2(unsigned int value) override;
    void touchesHover(const TouchSet& touches) override;
    void touchesWheel(const TouchSet& touches) override;

    const HandlerList& getHandlers() const { return m_handlers; }
    bool isLocked() const { return m_locked; }

private:
    HandlerList m_handlers;
    HandlerList m_handlersToAdd;
    std::vector<std::shared_ptr<CCTouchDelegate>> m_delegatesToRemove;
    bool m_locked = false;
    bool m_toQuit = false;
    int m_kindTable[6] = {0, 1, 2, 3, 4, 5};
};

}  // namespace cocos2d
