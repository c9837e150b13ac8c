#pragma once
// The ship buffs window "shipBuffsWindow": the buffs active on the ship whose crew the player is
// in, and every ship buff item, one line per item kind, as cells to use or buy.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIAvailableBuffsPanel;
class GUILabel;
class GUIListPanel;
class GUIShipBuffsPanel;
class PropertyBag;

/// Ship buff items of one kind go by "quality", then by "id".
bool compareBuffItemsByQuality(const PropertyBag& a, const PropertyBag& b);

/// The ship buff items of one item kind: the kind's title over a row of item cells.
class GUIShipBuffsLine : public GUIFrame {
public:
    GUIShipBuffsLine(int width, int kindId);
    /// The player's data and the bag changes of the line's items rebuild the line.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Refills the title and the cells: sold or owned items only, red when not for sale now.
    void rebuild();

    int getKindId() const { return m_kindId; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_title; }
    const std::shared_ptr<GUIFrame>& getRow() const { return m_row; }

private:
    int m_kindId = 0;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUIFrame> m_row;
};

/// One line per item kind of the seaport's ship buff group, in the order of the kinds' first
/// template.
class GUIAvailableBuffsPanel : public GUIFrame {
public:
    explicit GUIAvailableBuffsPanel(int width);
    void rebuild();
};

class GUIShipBuffs : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIShipBuffs();

    /// A buff added to or dropped from any ship refreshes the active block.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    /// The crew ship's buffs; the active block shows only with at least one.
    void refresh();

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getActiveBlock() const { return m_activeBlock; }
    const std::shared_ptr<GUIShipBuffsPanel>& getActivePanel() const { return m_activePanel; }
    const std::shared_ptr<GUIFrame>& getAvailableBlock() const { return m_availableBlock; }
    const std::shared_ptr<GUIAvailableBuffsPanel>& getAvailablePanel() const { return m_availablePanel; }

private:
    /// The active block (when shown) above the available block.
    void placeBlocks(bool active);

    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_activeBlock;
    std::shared_ptr<GUILabel> m_activeTitle;
    std::shared_ptr<GUIShipBuffsPanel> m_activePanel;
    std::shared_ptr<GUIFrame> m_availableBlock;
    std::shared_ptr<GUILabel> m_availableTitle;
    std::shared_ptr<GUIAvailableBuffsPanel> m_availablePanel;
};
