#pragma once
// The instance popup of a world-map point: "Инстансы" over a scrolling list of the instances whose
// entrance the point is, at most half the main screen high.

#include <list>
#include <memory>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/map/GUIInstAltFrame.h"

class GUIListPanel;

class GUIMiniInstAlt : public GUIWindow2 {
public:
    explicit GUIMiniInstAlt(const std::vector<int>& ids);

    const std::list<int>& getIds() const { return m_frame->getIds(); }
    const std::shared_ptr<GUIInstAltFrame>& getFrame() const { return m_frame; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::shared_ptr<GUIInstAltFrame> m_frame;
    std::shared_ptr<GUIListPanel> m_list;
};
