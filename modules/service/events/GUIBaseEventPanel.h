#pragma once
// The base of the panels of the events pad: a framed column (title, counters, details) with an
// arrow in its top-right corner. Folded, the details are hidden and the counters compact; open,
// the details show, the counters expand and the arrow points up. The node tag is the panel id
// (the event id, -1 for the clan war panel, 0 while unbound).

#include <memory>

#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUIListPanel;
class GUISeparator;
class GUISprite;

class GUIBaseEventPanel : public GUIFrame {
public:
    /// Panel colours.
    static constexpr cocos2d::ccColor3B kTitleColor{200, 220, 66};
    static constexpr cocos2d::ccColor3B kLinkColor{255, 169, 46};
    static constexpr cocos2d::ccColor3B kDescriptionColor{255, 205, 31};

    GUIBaseEventPanel();
    ~GUIBaseEventPanel() override;
    /// The arrow, the layout and the framed background.
    void init() override;

    virtual void rebuild() {}
    /// Fits the list to its content (clipped to the room between the top panel and the bottom
    /// HUD while open) and places the arrow.
    virtual void updatePanelLayout();
    virtual void clearCounters() {}
    virtual void bind(int id) { setTag(id); }
    virtual void unbind() { setTag(0); }
    virtual void setExpanded(bool expanded);

    /// 0 an event panel, 1 the clan war panel.
    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    bool isExpanded() const { return m_expanded; }
    std::shared_ptr<GUISprite> getArrow() const { return m_arrow; }
    std::shared_ptr<GUIListPanel> getList() const { return m_list; }
    std::shared_ptr<GUICustomRichTextView> getTitle() const { return m_title; }
    std::shared_ptr<GUICustomRichTextView> getDescription() const { return m_description; }
    std::shared_ptr<GUIFrame> getDetails() const { return m_details; }
    std::shared_ptr<GUIFrame> getCounters() const { return m_counters; }
    std::shared_ptr<GUICustomRichTextView> getReadMore() const { return m_readMore; }

protected:
    /// The list with the title, counters and details frames (details empty): the common start
    /// of both kinds of panel. countersClickable: the counters frame sends its clicks here.
    void buildColumn(bool countersClickable);
    /// Posts 377 to open or fold the panel.
    void postToggle();

    std::shared_ptr<GUISprite> m_arrow;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUICustomRichTextView> m_title;
    std::shared_ptr<GUICustomRichTextView> m_description;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIFrame> m_details;
    std::shared_ptr<GUIFrame> m_counters;
    std::shared_ptr<GUICustomRichTextView> m_readMore;
    int m_kind = 0;
    bool m_expanded = false;
};
