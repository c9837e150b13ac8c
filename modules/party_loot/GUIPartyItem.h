#pragma once
// One line of the party loot list: an undistributed item of the party's bag with its drop mode
// and count (the first entry of its "place" map), the item's cell and its name in the colour of
// its quality. A voted item offers "Нужно", "Не откажусь" and "Отказаться" until the item comes
// back with the player's vote, then shows the vote. For an item the leader distributes, the party
// leader gets the button "Выбрать получателя предмета", which hands the line to the main screen's
// loot popup and opens it; the others read that the leader distributes the loot. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/MiscRecords.h"

class GUIItemCell;
class GUILabel;

class GUIPartyItem : public GUIFrame {
public:
    /// The drop modes of a party item.
    static constexpr int kRandomDropMode = 1;
    static constexpr int kLeaderDropMode = 2;
    static constexpr int kVoteDropMode = 3;
    /// The votes on the wire (0: not voted).
    static constexpr int kVoteRefuse = 1;
    static constexpr int kVoteNeed = 2;
    static constexpr int kVoteGreed = 3;
    /// The row's height in design units.
    static constexpr float kRowHeight = 166.f;

    /// A line of the width size.x; made with std::make_shared, then init.
    GUIPartyItem(const PartyItem& item, const cocos2d::CCPoint& size);
    ~GUIPartyItem() override;

    /// Rebuilds the controls of a leader-distributed item from whether the player leads the party now.
    void updateDistributionControls();
    /// A vote other than 0 replaces the controls with the line naming it.
    void showVote(int vote);
    /// The recipient button's action: the loot popup takes this line and opens.
    void chooseRecipient();
    /// New data of the same item: the vote line, the item and the cell's count (the drop mode
    /// and the other controls stay as built).
    void applyItem(const PartyItem& item);

    const PartyItem& getItem() const { return m_item; }
    /// 1 random, 2 the leader, 3 a vote; 0 when the "place" map is empty or its key no number.
    int getDropMode() const { return m_dropMode; }
    /// The pieces in the party's bag.
    int getCount() const { return m_count; }
    /// The recipient button; empty when not shown.
    const std::shared_ptr<GUIWidget>& getRecipientButton() const { return m_recipientButton; }
    const std::shared_ptr<GUIFrame>& getControls() const { return m_controls; }
    const std::shared_ptr<GUIItemCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }

    /// The drop mode and count of a party item: the first entry of its "place" map.
    static void readDistribution(const PartyItem& item, int& dropMode, int& count);
    /// The shown name of a vote ("" for an unknown value).
    static std::string voteName(int vote);

private:
    void addVoteButton(const char* caption, int vote);

    std::shared_ptr<GUIWidget> m_recipientButton;
    std::shared_ptr<GUIItemCell> m_cell;
    PartyItem m_item;
    std::shared_ptr<GUIFrame> m_controls;
    int m_dropMode = 0;
    int m_count = 0;
    std::shared_ptr<GUILabel> m_nameLabel;
};
