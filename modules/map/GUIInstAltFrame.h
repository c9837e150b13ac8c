#pragma once
// The instances of a world-map point: per instance a row of its area's picture beside a column of
// the title, the minimum level and the bosses living there. The first instance's row is the lowest;
// an id without an instance template ends the list.

#include <list>
#include <memory>

#include "gui/GUIFrame.h"

class GUIInstAltFrame : public GUIFrame {
public:
    explicit GUIInstAltFrame(const std::list<int>& ids);
    static std::shared_ptr<GUIInstAltFrame> create(const std::list<int>& ids);

    /// The ids asked for (all of them, also those after an unknown one).
    const std::list<int>& getIds() const { return m_ids; }

private:
    std::list<int> m_ids;
};
