#pragma once
// A pop-up panel on a dark-yellow frame with an upward arrow on its top edge. It holds one content
// widget, fits itself to it and starts closed. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUISprite;

class GUIFlyPanel : public GUIFrame {
public:
    GUIFlyPanel();
    ~GUIFlyPanel() override;

    static std::shared_ptr<GUIFlyPanel> create();

    /// Replaces the content; an empty pointer clears the panel.
    void setContent(const std::shared_ptr<GUIWidget>& content);
    /// Shows the panel, then places the arrow on its top edge.
    void onOpen() override;

    const std::shared_ptr<GUIWidget>& getContent() const { return m_content; }
    const std::shared_ptr<GUISprite>& getArrow() const { return m_arrow; }

private:
    std::shared_ptr<GUISprite> m_arrow;
    std::shared_ptr<GUIWidget> m_content;
};
