#pragma once
// The common part of the battleground side panels that hang from the top panel: a vertical panel
// on the "arealinks/loc_list_" frame holding a list of a header, a top frame (entries 1 and 2) and
// a rest frame (entries 3 and later, shown only while expanded), with an arrow at the top right
// that expands and collapses it.

#include <memory>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"

class GUIListPanel;
class GUISprite;

namespace MainScreen {

class GUIBgSidePanel : public RecordableFrame {
public:
    ~GUIBgSidePanel() override;

    void init() override;

    bool isExpanded() const { return m_expanded; }
    /// Flips expanded and collapsed: the rest frame shows exactly while expanded.
    void toggleExpanded();

    const std::shared_ptr<GUISprite>& getArrow() const { return m_arrow; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIFrame>& getTopFrame() const { return m_topFrame; }
    const std::shared_ptr<GUIFrame>& getRestFrame() const { return m_restFrame; }
    /// The entry widgets shown, in order.
    const std::vector<std::shared_ptr<GUIWidget>>& getEntries() const { return m_entries; }

protected:
    GUIBgSidePanel(const std::string& cls, bool rightOfCentre);

    /// Fills the header (built empty, as wide as the list).
    virtual void buildHeader(GUIFrame& header) = 0;
    /// Empties the entries and both frames.
    void clearEntries();
    /// Adds the entry: the first two to the top frame, the others to the rest frame; the panel is
    /// its event target.
    void addEntry(const std::shared_ptr<GUIWidget>& entry);
    /// Fits the list to its content (at most a third of the screen while expanded) and places the
    /// arrow.
    void relayout();
    /// Hangs the panel from the top panel, beside the screen's centre.
    void place();

private:
    bool m_rightOfCentre;
    bool m_expanded = false;
    std::shared_ptr<GUISprite> m_arrow;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_topFrame;
    std::shared_ptr<GUIFrame> m_restFrame;
    std::vector<std::shared_ptr<GUIWidget>> m_entries;
};

}  // namespace MainScreen
