#pragma once
// A cell of a table row: a padded frame holding one widget.

#include <memory>

#include "gui/GUIFrame.h"

class GUITableCell : public GUIFrame {
public:
    GUITableCell(const cocos2d::CCSize& size, const std::shared_ptr<GUIWidget>& content);
    ~GUITableCell() override;

    static std::shared_ptr<GUITableCell> create(const cocos2d::CCSize& size,
                                                const std::shared_ptr<GUIWidget>& content);

    /// Replaces everything in the cell by the widget (none when empty).
    void setContent(const std::shared_ptr<GUIWidget>& content);
    const std::shared_ptr<GUIWidget>& getContent() const { return m_content; }

private:
    std::shared_ptr<GUIWidget> m_content;
};
