#pragma once
// A one-line clan badge: the emblem icon, the title in the faction's colour and the level picture.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

struct ClanChatData;
class GUILabel;

class GUIClanChatData : public GUIFrame {
public:
    /// width 0: the badge is as wide as its content.
    GUIClanChatData(const ClanChatData& record, int width, const std::string& fontPath);
    ~GUIClanChatData() override;

    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_title; }

private:
    std::shared_ptr<GUILabel> m_title;
};
