#pragma once
// One line of the party loot list: an undistributed item of the party's bag with its drop mode
// and count (the first entry of its "place" map). For an item the leader distributes, the party
// leader gets the button "Выбрать получателя предмета", which hands the line to the main screen's
// loot popup and opens it; the others read that the leader distributes the loot. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"
#include "records/MiscRecords.h"

class GUIPartyItem : public GUIFrame {
public:
    /// The drop mode of the items the party leader gives out.
    static constexpr int kLeaderDropMode = 2;

    /// A line of the width size.x; made with std::make_shared, then init.
    GUIPartyItem(const PartyItem& item, const cocos2d::CCPoint& size);
    ~GUIPartyItem() override;

    /// Rebuilds the controls of a leader-distributed item from whether the player leads the party now.
    void updateDistributionControls();
    /// The recipient button's action: the loot popup takes this line and opens.
    void chooseRecipient();

    const PartyItem& getItem() const { return m_item; }
    /// 1 random, 2 the leader, 3 a vote; 0 when the "place" map is empty or its key no number.
    int getDropMode() const { return m_dropMode; }
    /// The pieces in the party's bag.
    int getCount() const { return m_count; }
    /// The recipient button; empty when not shown.
    const std::shared_ptr<GUIWidget>& getRecipientButton() const { return m_recipientButton; }
    const std::shared_ptr<GUIFrame>& getControls() const { return m_controls; }

    /// The drop mode and count of a party item: the first entry of its "place" map.
    static void readDistribution(const PartyItem& item, int& dropMode, int& count);

private:
    std::shared_ptr<GUIWidget> m_recipientButton;
    PartyItem m_item;
    std::shared_ptr<GUIFrame> m_controls;
    int m_dropMode = 0;
    int m_count = 0;
};
