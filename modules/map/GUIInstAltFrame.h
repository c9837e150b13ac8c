#pragma once
// The instances of a world-map point inside its tooltip. Least form until the world map completes
// it: a frame listing the instance ids, one line each.

#include <list>
#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"

class GUIInstAltFrame : public GUIFrame {
public:
    explicit GUIInstAltFrame(const std::list<int>& ids) : m_ids(ids) {
        setLayout(kLayoutVertical, 0);
        setAutoWidth(true);
        setAutoHeight(true);
        int order = 0;
        for (int id : ids)
            addChild(GUILabel::create(std::to_string(id), Gui::getNormalFontPath(), 0, 0, false), 0.f,
                     order--);
    }
    static std::shared_ptr<GUIInstAltFrame> create(const std::list<int>& ids) {
        auto frame = std::make_shared<GUIInstAltFrame>(ids);
        frame->init();
        return frame;
    }
    const std::list<int>& getIds() const { return m_ids; }

private:
    std::list<int> m_ids;
};
