#pragma once
// The clan level picture: a square frame holding the picture of the "clanLevels" record of that
// level, or the numbered default picture when the level has no record.

#include <memory>
#include <string>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrame.h"
#include "gui/GUILazySprite.h"
#include "world/World.h"

class LevelIndicator : public GUIFrame {
public:
    explicit LevelIndicator(int level) : m_level(level) {
        const int side = static_cast<int>(scaleToScreen(40.f));
        setWidth(side);
        setHeight(side);
        // The picture centred in the square.
        setLayout(kLayoutHorizontal, 0);
        setLayoutAlign(kAlignCenterX | kAlignCenterY);
        addChild(GUILazySprite::create(picturePath(level), 0.f));
        updateLayout();
    }
    static std::shared_ptr<LevelIndicator> create(int level) {
        auto indicator = std::make_shared<LevelIndicator>(level);
        indicator->init();
        return indicator;
    }
    int getLevel() const { return m_level; }

    /// The record's "picture", else "static/data/gui/clans/clanLevel<level>.png".
    static std::string picturePath(int level) {
        for (const auto& entry : World::getInstance()->getClanLevels()) {
            if (entry.second.m_fields.getInt(1) == level) {
                const std::string& picture = entry.second.m_fields.getString(4);
                if (!picture.empty()) return picture;
            }
        }
        return formatString("static/data/gui/clans/clanLevel%s.png", Utils::intToString(level));
    }

private:
    int m_level;
};
