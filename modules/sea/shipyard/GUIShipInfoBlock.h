#pragma once
// The ship card: caption-and-value rows describing a ship template or a dock ship. Used by the
// ship information window and the ship tooltip. Header only: the tooltips build it too.

#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "world/World.h"

class GUIShipInfoBlock : public GUIFrame {
public:
    /// An empty block of that width; `create` also runs init.
    explicit GUIShipInfoBlock(int width) {
        setSize(width, 0);
        setAutoHeight(true);
        setLayout(kLayoutVertical, Gui::Units::S(4.f));
        setLayoutAlign(0x21);
    }
    static std::shared_ptr<GUIShipInfoBlock> create(int width) {
        auto block = std::make_shared<GUIShipInfoBlock>(width);
        block->init();
        return block;
    }
    /// Shows the ship (until its rows are described: the template's title as one row); counted
    /// so that refreshes can be followed.
    void setShip(int shipTplId, const std::string& shipId, bool /*full*/) {
        ++m_setShipCalls;
        m_shipTplId = shipTplId;
        m_shipId = shipId;
        removeAllChildren(true);
        const ShipTpl* tpl = World::getInstance()->getShipTpl(shipTplId);
        m_title = GUILabel::create(tpl ? tpl->m_fields.getString(1) : std::string(), Gui::getNormalBoldFontPath(),
                                   getInnerWidth(), 1, false);
        m_title->setColor(Gui::getNamedColor("title"));
        addChild(m_title, 0.f, 0);
        updateLayout();
    }
    int getSetShipCalls() const { return m_setShipCalls; }
    int getShipTplId() const { return m_shipTplId; }
    const std::string& getShipId() const { return m_shipId; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }

private:
    std::shared_ptr<GUILabel> m_title;
    int m_shipTplId = 0;
    std::string m_shipId;
    int m_setShipCalls = 0;
};

/// Appends a row to the block: the caption on the left in the normal font and the "title" colour,
/// the value on the right; rows follow one another in the order of adding.
inline std::shared_ptr<GUIFrame> addShipInfoRow(const std::shared_ptr<GUIShipInfoBlock>& block,
                                                const std::string& caption,
                                                const std::shared_ptr<GUIWidget>& value) {
    if (!block) return nullptr;
    auto row = GUIFrame::create(block->getInnerWidth(), 0);
    row->setAutoHeight(true);
    row->setLayout(GUIFrame::kLayoutJustified, 0);
    auto label = GUILabel::create(caption, Gui::getNormalFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    row->addChild(label, 0.f, 0);
    if (value) row->addChild(value, 0.f, 0);
    row->updateLayout();
    block->addChild(row, 0.f, block->getChildCount());
    block->updateLayout();
    return row;
}
