#include "modules/chat/GUIChatPanel.h"

#include "gui/richtext/GUIRichChatEdit.h"

GUIChatPanel::GUIChatPanel() : m_input(GUIRichChatEdit::create(300.f, 24.f, RichTextStyle())) {}

GUIChatPanel::~GUIChatPanel() = default;

void GUIChatPanel::setUsersList(int tabId, std::shared_ptr<GUIChatUsersList> list) {
    m_usersLists[tabId] = std::move(list);
}

std::shared_ptr<GUIChatUsersList> GUIChatPanel::findUsersList(int tabId) const {
    auto it = m_usersLists.find(tabId);
    return it == m_usersLists.end() ? nullptr : it->second;
}

int GUIChatPanel::getCurrentChannel() const {
    auto tab = std::dynamic_pointer_cast<GUIChatChannelTab>(m_tabPanel.getSelectedTab());
    return tab ? tab->getSendChannel() : 0;
}
