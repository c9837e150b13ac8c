/*
 * Builds the whole card in setShip: old children and handles are dropped, the template is looked
 * up in World, and new sections are added under fixed order numbers. Whether findDockShip finds
 * the ship decides between compared characteristics with a durability section and the template's
 * plain skills. The data is read once per call, so a caller must call setShip again after a
 * change. The stored widget handles serve the getters and are null for sections that the last call
 * did not build.
 */
#pragma once
// The ship card: a ship template, or a ship of the player's dock, as an optional title line, a
// framed table of information rows, the characteristics and, for a dock ship, its durability.
// Used by the ship information window and the ship tooltip. Header only: the tooltips build it
// too. Rebuilt from the current data at every setShip; the ship's name is shown as plain text.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/store/GUISkillsFrame.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace ShipInfoFields {
constexpr PropertyBag::Field kTplTitle = 1, kTplMinClanLevel = 3, kTplKind = 9, kTplSkills = 11;
constexpr PropertyBag::Field kKindTitle = 2, kKindSections = 6;  // "shipKinds"
constexpr PropertyBag::Field kAreaTitle = 25;                    // "areas"
inline const char* listFrame() { return "static/data/gui/panels/ListFrame"; }
inline const char* barTiles() { return "static/data/gui/tilesets/progressbars/progressBarPanel"; }
}  // namespace ShipInfoFields

/// Appends a row to a table: the caption on the left in the normal font and the "title" colour,
/// the value on the right; rows follow one another in the order of adding.
inline std::shared_ptr<GUIFrame> addShipInfoRow(const std::shared_ptr<GUIFrame>& table, const std::string& caption,
                                                const std::shared_ptr<GUIWidget>& value) {
    if (!table) return nullptr;
    // The row copies the table's inner width at this moment, so the table's padding has to be set
    // before the first row is added.
    auto row = GUIFrame::create(table->getInnerWidth(), 0);
    row->setAutoHeight(true);
    row->setLayout(GUIFrame::kLayoutJustified, 0);
    auto label = GUILabel::create(caption, Gui::getNormalFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    row->addChild(label, 0.f, 0);
    // Without a value the row is still added, with the caption alone.
    if (value) row->addChild(value, 0.f, 0);
    row->updateLayout();
    // The current child count serves as the order number, so each new row ranks after those
    // already there.
    table->addChild(row, 0.f, table->getChildCount());
    // Laying out after every row keeps the table's automatic height right wherever the caller
    // stops adding.
    table->updateLayout();
    return row;
}

class GUIShipInfoBlock : public GUIFrame {
public:
    /// An empty block of that width; `create` also runs init.
    explicit GUIShipInfoBlock(int width) {
        // The height starts at 0 and grows with the content through the automatic height; only the
        // width is fixed by the caller.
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

    /// The template's title, and the ship's name in ASCII double quotes when the dock holds it.
    static std::string titleOf(int shipTplId, const std::string& shipId) {
        // Static, so a window can title itself without a block. A template titled Frigate with a
        // dock ship named Storm gives Frigate "Storm"; an empty or unknown ship id gives just
        // Frigate, and an unknown template an empty string.
        const ShipTpl* tpl = World::getInstance()->getShipTpl(shipTplId);
        if (!tpl) return std::string();
        std::string title = tpl->m_fields.getString(ShipInfoFields::kTplTitle);
        if (const ShipVO* ship = findDockShip(shipId)) title += " \"" + ship->getTitle() + "\"";
        return title;
    }

    /// Rebuilds the block: the title line (withTitle), the information table, then the
    /// characteristics and the durability of a dock ship, or the template's skills. An unknown
    /// template leaves the block empty. Counted so that refreshes can be followed.
    void setShip(int shipTplId, const std::string& shipId, bool withTitle) {
        using namespace ShipInfoFields;
        using Gui::Units::S;
        // Counted before the template check, so a call with an unknown template is included.
        ++m_setShipCalls;
        removeAllChildren(true);
        // The handles share ownership with the child tree. Without these resets the removed
        // widgets would stay alive and the getters would return parts of the previous ship.
        m_title.reset();
        m_infoTable.reset();
        m_scaleLine.reset();
        m_skillsFrame.reset();
        m_durabilityBar.reset();
        m_durabilityText.reset();
        m_shipTplId = shipTplId;
        m_shipId = shipId;
        World* world = World::getInstance();
        const ShipTpl* tpl = world->getShipTpl(shipTplId);
        if (!tpl) {
            updateLayout();
            return;
        }
        const PropertyBag& fields = tpl->m_fields;
        // Null for an empty id, a missing user or a ship outside the dock; from here on the
        // pointer alone selects the dock ship's sections.
        const ShipVO* ship = findDockShip(shipId);
        const int inner = getInnerWidth();

        if (withTitle) {
            m_title = titleLabel(titleOf(shipTplId, shipId), Gui::getNormalBoldFontPath());
            // The sections use the orders 1 to 4: title, table, characteristics or skills,
            // durability. Leaving the title out does not move the others.
            addChild(m_title, 0.f, 1);
        }

        auto table = GUIFrame::create(inner, 0);
        table->setAutoHeight(true);
        // Set before any row is added, because addShipInfoRow sizes rows by the table's inner
        // width.
        table->setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
        table->setLayout(kLayoutVertical, 0);
        table->setLayoutAlign(3);
        if (auto frame = Tileset::create(0, listFrame(), 8)) table->addDecoration(frame);
        const std::string& bold = Gui::getNormalBoldFontPath();
        if (ship && !ship->getCaptain().empty())
            addShipInfoRow(table, localize(std::string("Капитан")), titleLabel(ship->getCaptain(), bold));
        addShipInfoRow(table, localize(std::string("Требуемый уровень клана")),
                       titleLabel(std::to_string(fields.getInt(kTplMinClanLevel)), bold));
        // An unknown kind drops both the class row and the berth row, while the rest of the table
        // stays.
        if (const ShipKind* kind = world->getShipKind(fields.getInt(kTplKind))) {
            addShipInfoRow(table, localize(std::string("Класс корабля")),
                           titleLabel(kind->m_fields.getString(kKindTitle), bold));
            addShipInfoRow(table, localize(std::string("Занимает места на причале")),
                           titleLabel(std::to_string(kind->m_fields.getInt(kKindSections)), bold));
        }
        if (ship) {
            addShipInfoRow(table, localize(std::string("Статус")), titleLabel(ship->getStatusText(), bold));
            // An unknown area drops only the location row; the status row above it is already in
            // place.
            if (const Area* area = world->getArea(ship->getAreaTplId()))
                addShipInfoRow(table, localize(std::string("Локация")),
                               titleLabel(area->m_fields.getString(kAreaTitle), Gui::getNormalFontPath()));
        }
        m_infoTable = table;
        addChild(table, 0.f, 2);

        const auto& tplSkills = fields.get<AmfMap<double>>(kTplSkills);
        // Copied into an ordered map, the form that both the comparison and the skills frame are
        // given.
        const std::map<std::string, double> base(tplSkills.begin(), tplSkills.end());
        if (ship) {
            const AmfMap<double> total = ship->getAttributes();
            // The ship's own attributes are paired with the template's values, so the view can set
            // one against the other.
            const std::map<std::string, double> shown(total.begin(), total.end());
            const int first = static_cast<int>(inner * 0.7);
            // The second column is the remainder, so rounding down loses no width: an inner width
            // of 805 gives 563 and 242, which add up to 805 again.
            m_columnWidths = {first, inner - first};
            addChild(StatsViewImmutable::create(mergeSkillsForCompare(shown, base), m_columnWidths, false, false, false),
                     0.f, 3);
            addChild(durabilitySection(ship->getDurability(), ship->getMaxDurability()), 0.f, 4);
        } else {
            // The template's skills do not use the two columns, so widths from an earlier dock
            // ship must not linger.
            m_columnWidths.clear();
            auto skills = GUISkillsFrame::create(inner);
            if (auto frame = Tileset::create(0, listFrame(), 8)) skills->addDecoration(frame);
            skills->setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
            skills->showSkills(base, std::string(), 0, 0);
            m_skillsFrame = skills;
            addChild(skills, 0.f, 3);
        }
        // Runs after the last section is added, since the block's automatic height depends on all
        // of them.
        updateLayout();
    }

    int getSetShipCalls() const { return m_setShipCalls; }
    int getShipTplId() const { return m_shipTplId; }
    const std::string& getShipId() const { return m_shipId; }
    // These handles can be null: the title needs withTitle, the bar, its text and the scale line
    // need a dock ship, and the skills frame exists only without one.
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }
    std::shared_ptr<GUIFrame> getInfoTable() const { return m_infoTable; }
    std::shared_ptr<GUIProgressBar> getDurabilityBar() const { return m_durabilityBar; }
    std::shared_ptr<GUILabel> getDurabilityText() const { return m_durabilityText; }
    std::shared_ptr<GUIFrame> getScaleLine() const { return m_scaleLine; }
    std::shared_ptr<GUIFrame> getSkillsFrame() const { return m_skillsFrame; }
    const std::vector<int>& getColumnWidths() const { return m_columnWidths; }

private:
    // The ship found belongs to the dock. Callers use the pointer within their own call and store
    // the id instead, looking the ship up again next time.
    static const ShipVO* findDockShip(const std::string& shipId) {
        UserVO* user = World::getInstance()->getUserVO();
        return user && !shipId.empty() ? user->getDock().findShip(shipId) : nullptr;
    }
    static std::shared_ptr<GUILabel> titleLabel(const std::string& text, const std::string& font) {
        auto label = GUILabel::create(text, font, 0, 0, false);
        label->setColor(Gui::getNamedColor("title"));
        return label;
    }
    /// The scale "0" to the maximum under "Состояние корабля", the bar and "Прочность: cur/max";
    /// a maximum of 0 shows an empty bar.
    std::shared_ptr<GUIFrame> durabilitySection(int current, int maximum) {
        using Gui::Units::S;
        auto section = GUIFrame::create(getInnerWidth() - S(20.f), 0);
        section->setPadding(0, S(4.f), 0, S(4.f));
        section->setAutoHeight(true);
        section->setLayout(kLayoutVertical, S(4.f));
        section->setLayoutAlign(0x24);
        // Read after the padding is set, so the scale line and the bar both fit inside the
        // section.
        const int width = section->getInnerWidth();

        m_scaleLine = GUIFrame::create(width, 0);
        m_scaleLine->setLayout(kLayoutJustified, 0);
        m_scaleLine->setAutoHeight(true);
        m_scaleLine->addChild(titleLabel("0", Gui::getNormalFontPath()), 0.f, 0);
        m_scaleLine->addChild(titleLabel(std::to_string(maximum), Gui::getNormalFontPath()), 0.f, 0);
        // The line is laid out with its two numbers first, because the caption is centred from the
        // resulting height. The caption then ignores the layout; otherwise the justified layout
        // would treat it as a third item between the ends.
        m_scaleLine->updateLayout();
        auto caption = titleLabel(localize(std::string("Состояние корабля")), Gui::getNormalFontPath());
        caption->setLayoutIgnored(true);
        caption->setPosition(m_scaleLine->getWidth() / 2, m_scaleLine->getHeight() / 2, 3);
        m_scaleLine->addChild(caption, 0.f, 0);
        section->addChild(m_scaleLine, 0.f, 1);

        // Fill and background use the same tiles, so only the two colours set below tell them
        // apart.
        m_durabilityBar = GUIProgressBar::createWithTilesets(static_cast<float>(width), ShipInfoFields::barTiles(),
                                                             ShipInfoFields::barTiles(), std::string());
        if (auto fill = m_durabilityBar->getFill()) fill->setColor(cocos2d::ccColor3B{113, 121, 3});
        if (auto back = m_durabilityBar->getBackground()) back->setColor(cocos2d::ccColor3B{206, 178, 96});
        // Whole percent, rounded down: 45 of 60 gives 75, and 2 of 3 gives 66. The product is
        // formed in long long because current times 100 could overflow an int, and the maximum is
        // tested first to avoid dividing by zero.
        m_durabilityBar->setPercent(maximum > 0 ? static_cast<int>(static_cast<long long>(current) * 100 / maximum) : 0,
                                    false);
        section->addChild(m_durabilityBar, 0.f, 2);

        m_durabilityText = titleLabel(localize(std::string("Прочность")) + ": " + std::to_string(current) + "/" +
                                          std::to_string(maximum),
                                      Gui::getNormalFontPath());
        section->addChild(m_durabilityText, 0.f, 3);
        section->updateLayout();
        return section;
    }

    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUIFrame> m_infoTable;
    std::shared_ptr<GUIFrame> m_scaleLine;
    std::shared_ptr<GUIProgressBar> m_durabilityBar;
    std::shared_ptr<GUILabel> m_durabilityText;
    std::shared_ptr<GUIFrame> m_skillsFrame;
    std::vector<int> m_columnWidths;
    int m_shipTplId = 0;
    std::string m_shipId;
    int m_setShipCalls = 0;
};
