#pragma once
// The pages the shipyard shows one ship through: its information with the top panel and the
// equipment slots (GUIUpgradeShipPage), its characteristics (GUIStatsShipPage) and its hold
// (GUIBagShipPage). Built empty; the shipyard fills them with the selected ship.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class GUIArrowScroll;
class GUIBuffFrame;
class GUIFrameButton;
class GUIItemCells;
class GUILabel;
class GUILazySprite;
class GUIProgressBar;
class GUIShipBusyPanel;
class GUISpriteButton;
class ShipVO;

/// The strip of a ship's active buffs: one cell per buff, kept current by the ship's buff events.
class GUIShipBuffsPanel : public GUIFrame {
public:
    /// A strip of the width with square cells of the size.
    GUIShipBuffsPanel(int width, int height);
    /// Buffs added to or dropped from the followed ship.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Forgets the ship: no cells, no buff events.
    void clear();
    /// Shows and follows the ship's buffs; nothing when it is the ship already followed.
    void setShip(const std::string& shipId);

    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUIBuffFrame>& getBuffFrame() const { return m_buffFrame; }

private:
    std::string m_shipId;
    std::shared_ptr<GUIBuffFrame> m_buffFrame;
};

/// The top of the information page: upgrade and repair buttons around the state bar, the busy
/// panel, the buffs, the summon button and the sidian on board.
class GUIShipTopPanel : public GUIFrame {
public:
    explicit GUIShipTopPanel(int width);

    /// Data, state and items of the shown ship refresh the panel.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Upgrade, repair and summon; a greyed button still explains its refusal.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// No ship, the buffs and the busy panel emptied, the summon button hidden, no ship events.
    void reset();
    /// Durability, buttons, busy panel, summon button, buffs and cargo from the shown ship.
    void refresh();
    /// The sidian on board against the carrying capacity, red when over it.
    void refreshCargo(const ShipVO* ship);
    void setShipId(const std::string& shipId) { m_shipId = shipId; }
    /// Follows the shown ship's data, state and item events (until reset).
    void listenShipEvents();

    // The dock rules: an empty text allows the action.
    /// "Корабль не выбран.", no dock, the dock busy, the ship busy, the right at the berth, away
    /// from the berth; the reasons after the localized prefix and one space.
    static std::string getBerthError(const std::string& prefix, const ShipVO* ship);
    /// The sentence for a busy ship's state name ("Корабль занят" for any unknown one).
    static std::string getBusyText(const std::string& stateName);
    static std::string getRepairError(const ShipVO* ship);
    static std::string getUpgradeError(const ShipVO* ship);
    /// Idle ship at its berth, the player in the dock area, the dock idle and the right held.
    static bool canRepairNow(const ShipVO* ship);

    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUISpriteButton>& getUpgradeButton() const { return m_upgradeButton; }
    const std::shared_ptr<GUISpriteButton>& getRepairButton() const { return m_repairButton; }
    const std::shared_ptr<GUIProgressBar>& getStateBar() const { return m_stateBar; }
    const std::shared_ptr<GUIShipBusyPanel>& getBusyPanel() const { return m_busyPanel; }
    const std::shared_ptr<GUIFrameButton>& getSummonButton() const { return m_summonButton; }
    const std::shared_ptr<GUIShipBuffsPanel>& getBuffsPanel() const { return m_buffsPanel; }
    const std::shared_ptr<GUILabel>& getStateLabel() const { return m_stateLabel; }
    const std::shared_ptr<GUILabel>& getCargoLabel() const { return m_sidianLabel; }

private:
    std::shared_ptr<GUISpriteButton> m_upgradeButton;
    std::shared_ptr<GUISpriteButton> m_repairButton;
    std::shared_ptr<GUIProgressBar> m_stateBar;
    std::shared_ptr<GUILabel> m_stateLabel;
    std::shared_ptr<GUIShipBusyPanel> m_busyPanel;
    std::shared_ptr<GUIFrameButton> m_summonButton;
    std::shared_ptr<GUILabel> m_sidianLabel;
    std::shared_ptr<GUIShipBuffsPanel> m_buffsPanel;
    std::string m_shipId;
};

/// One equipment cell per ship slot of the seaport; editable cells take items.
class GUIShipEquipmentPanel : public GUIFrame {
public:
    GUIShipEquipmentPanel(int width, int editable);

    /// Bus 235, 236, 238, 239 of the panel's ship: refresh.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// No ship; every cell keeps its source; no ship events.
    void reset();
    /// A cell per slot of the ship's kind, each with the first item (item id order) in its slot;
    /// a shown cell without an item is emptied. Nothing changes without ship, template or kind.
    void refresh();
    /// Listens to 235, 236, 238, 239.
    void listen();
    void setShipId(const std::string& shipId) { m_shipId = shipId; }

    // The dock rules: an empty text allows the action.
    /// "Корабль не выбран.", no dock, the dock busy, the ship busy, the right at the berth, away
    /// from the berth; the reasons after the localized prefix and one space.
    static std::string getBerthError(const std::string& prefix, const ShipVO* ship);
    /// The sentence for a busy ship's state name ("Корабль занят" for any unknown one).
    static std::string getBusyText(const std::string& stateName);
    static std::string getRepairError(const ShipVO* ship);
    static std::string getUpgradeError(const ShipVO* ship);
    /// Idle ship at its berth, the player in the dock area, the dock idle and the right held.
    static bool canRepairNow(const ShipVO* ship);

    const std::string& getShipId() const { return m_shipId; }
    bool isEditable() const { return m_editable != 0; }

private:
    std::string m_shipId;
    int m_editable = 0;
};

/// Page 1: the ship's background picture, the top panel and the equipment; "Выберите корабль"
/// while no ship is shown.
class GUIUpgradeShipPage : public GUIFrame {
public:
    GUIUpgradeShipPage(int width, int height, int editable);
    ~GUIUpgradeShipPage() override;

    /// 326 of the background: scaled to cover the content and shown once its image is sized.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    /// Back to "Выберите корабль": the content hidden, both panels reset, no background.
    void reset();
    /// Shows the ship: its background, the top panel and the equipment, both following it.
    void setShip(const std::string& shipId);

    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUILabel>& getPlaceholder() const { return m_placeholder; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUILazySprite>& getBackground() const { return m_background; }
    const std::shared_ptr<GUIShipTopPanel>& getTopPanel() const { return m_topPanel; }
    const std::shared_ptr<GUIShipEquipmentPanel>& getEquipment() const { return m_equipment; }

private:
    std::string m_shipId;
    std::shared_ptr<GUILabel> m_placeholder;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUILazySprite> m_background;
    std::shared_ptr<GUIShipTopPanel> m_topPanel;
    std::shared_ptr<GUIShipEquipmentPanel> m_equipment;
};

/// Page 2: a title over the column of characteristics.
class GUIStatsShipPage : public GUIFrame {
public:
    GUIStatsShipPage(int width, int height);

    /// Bus 235, 238, 239, 243, 244 of the page's ship: refresh.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Empties the table and stops listening.
    void onClose() override;
    /// The heading and the characteristics of the page's ship.
    void refresh();
    /// Listens to 235, 243, 244, 238, 239.
    void listen();
    void setShipId(const std::string& shipId) { m_shipId = shipId; }
    /// The table's two column widths of the last refresh.
    const std::vector<int>& getColumnWidths() const { return m_columnWidths; }

    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUIFrame>& getStatsFrame() const { return m_statsFrame; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }

private:
    std::string m_shipId;
    std::shared_ptr<GUIFrame> m_statsFrame;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::vector<int> m_columnWidths;
};

/// Page 3: the ship's hold as pages of bag tiles with a page switcher.
class GUIBagShipPage : public GUIFrame {
public:
    GUIBagShipPage(int width, int height);

    /// Bus 103, 145, 146: refresh.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    /// The pager's 320 turns the grid to its page.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The bag's ship equipment (inside a clan only), on the kept page or the first one.
    void refresh();
    /// Listens to 103, 146, 145.
    void listen();
    void setShipId(const std::string& shipId) { m_shipId = shipId; }

    const std::string& getShipId() const { return m_shipId; }
    int getHoldPageIndex() const { return m_holdPageIndex; }
    const std::shared_ptr<GUIArrowScroll>& getPager() const { return m_pager; }
    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }

private:
    std::string m_shipId;
    int m_holdPageIndex = 0;
    std::shared_ptr<GUIArrowScroll> m_pager;
    std::shared_ptr<GUIItemCells> m_cells;
    int m_columns = 0;
    int m_rows = 0;
};
