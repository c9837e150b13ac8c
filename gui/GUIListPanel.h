#pragma once
// The scrolling list panel: its items live in an inner content frame. A vertical panel puts each
// new item first in the content's child list (shown below the earlier ones), a horizontal panel
// appends it. Two overlay widgets (edge shadows) can be kept at the panel's leading edge.

#include <memory>

#include "gui/GUIFrame.h"

class GUIListPanel : public GUIFrame {
public:
    GUIListPanel(bool horizontal, bool secondFlag);
    ~GUIListPanel() override;

    static std::shared_ptr<GUIListPanel> create(bool horizontal, bool secondFlag);

    void addItem(const std::shared_ptr<GUIWidget>& item);
    /// Removes every item.
    void clear();
    /// The content frame's child at the index; empty when there is none.
    std::shared_ptr<GUIWidget> getItemAt(int index) const;
    int getItemCount() const;
    /// Shows the item (no scrolling yet).
    void scrollToItem(const std::shared_ptr<GUIWidget>& item);
    /// The paddings of the content frame.
    GUIFrame* setPadding(int left, int bottom, int right, int top) override;
    /// Sizes the content frame too.
    void setSize(int width, int height) override;
    /// Replaces the two edge overlays; empty pointers only remove the old ones.
    void setLeadingEdgeWidgets(const std::shared_ptr<GUIWidget>& first,
                               const std::shared_ptr<GUIWidget>& second);

    bool isHorizontal() const { return m_horizontal; }
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    std::shared_ptr<GUIWidget> getLeadingEdgeWidget(int index) const {
        return index == 0 ? m_edgeFirst : m_edgeSecond;
    }

private:
    bool m_horizontal;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIWidget> m_edgeFirst;
    std::shared_ptr<GUIWidget> m_edgeSecond;
};
