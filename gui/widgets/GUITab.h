#pragma once
// One tab of a tab strip: a caption widget over a spacer that keeps the tab at least 100 scaled
// pixels wide, drawn with an unselected face (decoration 0) or a selected one (decoration 1),
// tinted grey while the tab is not interactive. The tab keeps the page it stands for; its owner
// swaps the pages. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUITab : public GUIFrame {
public:
    static constexpr int kUnselectedFace = 0;
    static constexpr int kSelectedFace = 1;

    explicit GUITab(const std::shared_ptr<GUIWidget>& content);
    ~GUITab() override;

    static std::shared_ptr<GUITab> create(const std::shared_ptr<GUIWidget>& content);

    /// Shows the face of the state.
    void setSelected(bool on) override;
    /// Tints both faces: white while interactive, grey otherwise.
    void setInteractive(bool on) override;

    /// Replaces the caption widget; an empty one leaves the tab without a caption.
    void setContent(const std::shared_ptr<GUIWidget>& content);
    const std::shared_ptr<GUIWidget>& getContent() const { return m_content; }
    void setPage(const std::shared_ptr<GUIWidget>& page) { m_page = page; }
    const std::shared_ptr<GUIWidget>& getPage() const { return m_page; }

private:
    std::shared_ptr<GUIWidget> m_page;
    std::shared_ptr<GUIWidget> m_content;
};
