#pragma once
// The chest window ("chest") of one house: the bag side (the bag items this chest accepts) on
// the left, a vertical line, and the chest side on the right: the rented-room panel for an
// ordinary house, the clan chest panel for a clan house. Opened from a location's link (with
// the bag side) or from the world map (view-only: no bag side, no moves). The window moves
// nothing itself; its cells open the item card with the house id. Its content exists only
// while it is open. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

class GUIChestBag;
class GUIChestPanel;
class GUIClanChestPanel;
class GUISeparator;

class GUIChest : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIChest();
    ~GUIChest() override;

    /// A "buyOrRentChest" target makes the room panel's buttons pulse, also in a panel made later.
    void showQuestTarget(const TargetObjectVO& target);
    /// Stops the pulse and forgets the hint.
    void clearQuestTargets();
    using RecordableWindow<GUIWindow2>::open;
    /// Closes, takes the house (view-only: without the bag side) and opens again: opening always
    /// rebuilds the content.
    void open(int houseId, bool viewOnly);
    /// Keeps the house id and the flag for the next opening.
    void store(int houseId, bool flag);

    void onOpen() override;
    void onClose() override;

    int getHouseId() const { return m_houseId; }
    bool isViewOnly() const { return m_viewOnly; }
    bool hasRentHint() const { return m_rentHint; }
    const std::string& getHouseTitle() const { return m_houseTitle; }
    const std::shared_ptr<GUIChestBag>& getBag() const { return m_bag; }
    const std::shared_ptr<GUIChestPanel>& getRoomPanel() const { return m_roomPanel; }
    const std::shared_ptr<GUIClanChestPanel>& getClanPanel() const { return m_clanPanel; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }

private:
    void setup();
    void clear();

    std::shared_ptr<GUIChestBag> m_bag;
    std::shared_ptr<GUIChestPanel> m_roomPanel;
    std::shared_ptr<GUIClanChestPanel> m_clanPanel;
    std::shared_ptr<GUISeparator> m_separator;
    int m_houseId = 0;
    std::string m_houseTitle;
    bool m_rentHint = false;
    bool m_viewOnly = false;
};
