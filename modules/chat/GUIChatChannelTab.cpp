#include "modules/chat/GUIChatChannelTab.h"

void GUIChatChannelTab::addMessage(const std::shared_ptr<ChatMessage>& message) {
    if (!message) return;
    m_messages.push_back(message);
    while (m_messages.size() > kHistorySize) m_messages.pop_front();
}
