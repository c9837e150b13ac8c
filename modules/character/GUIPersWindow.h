#pragma once
// The character window. Stand-in until the character windows are widgets: it holds its info view.

#include <memory>
#include <utility>

#include "modules/character/GUIUserInfo.h"

class GUIPersWindow {
public:
    /// The info view; empty while it has not been made.
    std::shared_ptr<GUIUserInfo> getUserInfo() const { return m_userInfo; }
    void setUserInfo(std::shared_ptr<GUIUserInfo> info) { m_userInfo = std::move(info); }

private:
    std::shared_ptr<GUIUserInfo> m_userInfo;
};
