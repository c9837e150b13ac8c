#include "engine/ime/CCIMEDispatcher.h"

#include <algorithm>

namespace cocos2d {

CCIMEDelegate::CCIMEDelegate() {
    CCIMEDispatcher::getInstance()->addDelegate(this);
}

CCIMEDelegate::~CCIMEDelegate() {
    CCIMEDispatcher::getInstance()->removeDelegate(this);
}

bool CCIMEDelegate::attachWithIME() {
    return CCIMEDispatcher::getInstance()->attachDelegateWithIME(this);
}

bool CCIMEDelegate::detachWithIME() {
    return CCIMEDispatcher::getInstance()->detachDelegateWithIME(this);
}

std::shared_ptr<CCIMEDispatcher> CCIMEDispatcher::getInstance() {
    static const std::shared_ptr<CCIMEDispatcher> instance = std::make_shared<CCIMEDispatcher>();
    return instance;
}

bool CCIMEDispatcher::isRegistered(CCIMEDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    m_delegates.push_front(delegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
    if (!delegate) return;
    if (m_currentDelegate == delegate) m_currentDelegate = nullptr;
    m_delegates.remove(delegate);
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return false;
    if (CCIMEDelegate* old = m_currentDelegate) {
        if (!old->canDetachWithIME()) return false;
        if (!delegate->canAttachWithIME()) return false;
        // The old receiver learns it lost the input before the new one learns it gained it.
        m_currentDelegate = nullptr;
        old->didDetachWithIME();
        m_currentDelegate = delegate;
        delegate->didAttachWithIME();
        return true;
    }
    if (!delegate->canAttachWithIME()) return false;
    m_currentDelegate = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || delegate != m_currentDelegate || !delegate->canDetachWithIME()) return false;
    m_currentDelegate = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::detachCurrentDelegate() {
    CCIMEDelegate* current = m_currentDelegate;
    if (!current || !current->canDetachWithIME()) return;
    current->didDetachWithIME();
    m_currentDelegate = nullptr;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int length) {
    if (!m_currentDelegate || !text || length <= 0) return;
    m_currentDelegate->insertText(text, length);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_currentDelegate) m_currentDelegate->deleteBackward();
}

void CCIMEDispatcher::dispatchDeleteForward() {
    if (m_currentDelegate) m_currentDelegate->deleteForward();
}

}  // namespace cocos2d
