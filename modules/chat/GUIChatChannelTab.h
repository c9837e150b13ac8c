#pragma once
// The tabs of the chat panel's tab strip. A chat channel tab keeps the history of the messages
// routed to it (the newest 99).

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "modules/chat/ChatTabData.h"

class ChatMessage;

/// One tab of the chat panel's tab strip; -1 is a tab that takes no messages.
class GUIChannelTab {
public:
    explicit GUIChannelTab(int id) : m_id(id) {}
    virtual ~GUIChannelTab() = default;
    int getId() const { return m_id; }

private:
    int m_id;
};

class GUIChatChannelTab : public GUIChannelTab {
public:
    static constexpr std::size_t kHistorySize = 99;

    GUIChatChannelTab(int id, ChatTabData data) : GUIChannelTab(id), m_data(std::move(data)) {}
    const ChatTabData& getData() const { return m_data; }
    void setData(ChatTabData data) { m_data = std::move(data); }
    /// The channel the input line sends to from this tab; 0 while none is chosen.
    int getSendChannel() const { return m_sendChannel; }
    void setSendChannel(int channel) { m_sendChannel = channel; }

    /// Appends the message to the history; the oldest goes when the history is full.
    void addMessage(const std::shared_ptr<ChatMessage>& message);
    const std::deque<std::shared_ptr<ChatMessage>>& getMessages() const { return m_messages; }

private:
    ChatTabData m_data;
    int m_sendChannel = 0;
    std::deque<std::shared_ptr<ChatMessage>> m_messages;
};

/// The chat panel's tab strip: its tabs in order.
class GUIChannelTabPanel {
public:
    const std::vector<std::shared_ptr<GUIChannelTab>>& getTabs() const { return m_tabs; }
    void addTab(std::shared_ptr<GUIChannelTab> tab) { m_tabs.push_back(std::move(tab)); }
    /// The selected tab; empty while none is.
    const std::shared_ptr<GUIChannelTab>& getSelectedTab() const { return m_selected; }
    void selectTab(std::shared_ptr<GUIChannelTab> tab) { m_selected = std::move(tab); }

private:
    std::vector<std::shared_ptr<GUIChannelTab>> m_tabs;
    std::shared_ptr<GUIChannelTab> m_selected;
};
