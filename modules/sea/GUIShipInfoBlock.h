#pragma once
// The ship card inside the ship tooltip. Least form until the sea module completes it: the ship
// template's title.

#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "world/World.h"

class GUIShipInfoBlock : public GUIFrame {
public:
    explicit GUIShipInfoBlock(int width) {
        setWidth(width);
        setLayout(kLayoutVertical, 0);
        setAutoHeight(true);
        m_title = GUILabel::create("", Gui::getNormalBoldFontPath(), width, 1, false);
        m_title->setColor(Gui::getNamedColor("title"));
        addChild(m_title, 0.f, 0);
    }
    static std::shared_ptr<GUIShipInfoBlock> create(int width) {
        auto block = std::make_shared<GUIShipInfoBlock>(width);
        block->init();
        return block;
    }
    /// Shows the ship; counted so that refreshes can be followed.
    void setShip(int shipTplId, const std::string& shipId, bool /*full*/) {
        ++m_setShipCalls;
        m_shipId = shipId;
        const ShipTpl* tpl = World::getInstance()->getShipTpl(shipTplId);
        m_title->setText(tpl ? tpl->m_fields.getString(1) : std::string());
        updateLayout();
    }
    int getSetShipCalls() const { return m_setShipCalls; }
    const std::string& getShipId() const { return m_shipId; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }

private:
    std::shared_ptr<GUILabel> m_title;
    std::string m_shipId;
    int m_setShipCalls = 0;
};
