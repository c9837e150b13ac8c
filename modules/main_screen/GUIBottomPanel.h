#pragma once
// The main screen's bottom panel. Narrow form: the chat attention badge.

class GUIBottomPanel {
public:
    /// Shows the chat badge with the count (0 hides it).
    void showChatBadge(int count) { m_chatBadge = count; }
    int getChatBadge() const { return m_chatBadge; }

private:
    int m_chatBadge = 0;
};
