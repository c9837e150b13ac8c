#pragma once
// Text input goes to one receiver at a time. Every receiver derives from CCIMEDelegate, which
// registers itself with the dispatcher when constructed and unregisters when destroyed; the
// dispatcher keeps raw pointers and never owns a delegate. Main thread only.

#include <list>
#include <memory>

namespace cocos2d {

class CCIMEDelegate {
public:
    CCIMEDelegate();
    /// Unregisters; a current delegate stops being current without a detach callback.
    virtual ~CCIMEDelegate();
    CCIMEDelegate(const CCIMEDelegate&) = delete;
    CCIMEDelegate& operator=(const CCIMEDelegate&) = delete;

    virtual bool attachWithIME();
    virtual bool detachWithIME();
    /// A receiver that wants text answers true to both questions (the base refuses).
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    /// UTF-8 text and its length in bytes.
    virtual void insertText(const char* /*text*/, int /*length*/) {}
    virtual void deleteBackward() {}
    virtual void deleteForward() {}
    /// The receiver's whole text as UTF-8; null when it has none.
    virtual const char* getContentText() { return nullptr; }
    /// The receiver's whole content becomes the given UTF-8 text.
    virtual void replaceText(const char* /*text*/, int /*length*/) {}
};

class CCIMEDispatcher {
public:
    /// Created on first use, kept until process exit.
    static std::shared_ptr<CCIMEDispatcher> getInstance();

    /// Makes the delegate the current one; see the refusal rules in the implementation.
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    /// True only for the current delegate when it agrees to detach.
    bool detachDelegateWithIME(CCIMEDelegate* delegate);
    void detachCurrentDelegate();

    /// Delivered only with a current delegate, non-null text and a positive length.
    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    void dispatchDeleteForward();

    CCIMEDelegate* getCurrentDelegate() const { return m_currentDelegate; }
    /// Every live delegate, newest first.
    const std::list<CCIMEDelegate*>& getDelegates() const { return m_delegates; }

    // Registration, called by CCIMEDelegate's constructor and destructor.
    void addDelegate(CCIMEDelegate* delegate);
    void removeDelegate(CCIMEDelegate* delegate);

private:
    bool isRegistered(CCIMEDelegate* delegate) const;

    std::list<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_currentDelegate = nullptr;
};

}  // namespace cocos2d
