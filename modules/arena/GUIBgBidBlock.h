#pragma once
// The battleground block of a queue joined by bidding money: the join button bids the smallest
// allowed amount; joined, the panel shows the queue lines, the own bid, the sum of the bids and,
// unless dice decide the queue, the place, the guaranteed bid and the raise controls. Main thread
// only.

#include <memory>
#include <string>

#include "modules/arena/GUIBgBlocks.h"

class GUIMoney;

class GUIBgBidBlock : public GUIBgBaseBlock {
public:
    /// The raise arrows' ids.
    static constexpr int kRaiseUp = -81;
    static constexpr int kRaiseDown = -80;

    GUIBgBidBlock(int width, int queueId);
    ~GUIBgBidBlock() override;

    void init() override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void applyTarget() override;
    void setup() override;
    void setJoined(bool joined, int teamId) override;
    void reset() override;
    void refresh() override;
    void updateCountdown(bool force);

    /// The smallest bid now allowed: the own bid plus the step, or the template's minimum.
    int getMinBid() const;
    /// The place line: the place and whether it passes into the battle.
    std::string getPlaceText() const;
    /// Checks the bid against the minimum and its cost (the difference to the bid standing)
    /// against the money, alerting then, and sends it.
    void placeBid(int queueTplId, int bid);

    std::shared_ptr<GUIFrame> getBidPanel() const { return m_bidPanel; }
    std::shared_ptr<GUIFrame> getJoinRow() const { return m_joinRow; }
    std::shared_ptr<GUICustomRichTextView> getStatusText() const { return m_statusText; }
    std::shared_ptr<GUICustomRichTextView> getLevelText() const { return m_levelText; }
    std::shared_ptr<GUICustomRichTextView> getCountText() const { return m_countText; }
    std::shared_ptr<GUICustomRichTextView> getPlaceTextView() const { return m_placeText; }
    std::shared_ptr<GUISignButton> getJoinButton() const { return m_joinButton; }
    std::shared_ptr<GUISignButton> getRaiseButton() const { return m_raiseButton; }
    std::shared_ptr<GUIWidget> getUpArrow() const { return m_upArrow; }
    std::shared_ptr<GUIWidget> getDownArrow() const { return m_downArrow; }
    std::shared_ptr<GUIMoney> getTotalBidMoney() const { return m_totalBidMoney; }
    std::shared_ptr<GUIMoney> getMyBidMoney() const { return m_myBidMoney; }
    std::shared_ptr<GUIMoney> getStableBidMoney() const { return m_stableBidMoney; }
    std::shared_ptr<GUIMoney> getRaiseMoney() const { return m_raiseMoney; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }
    bool isRealMoney() const { return m_realMoney; }
    /// The amount the raise button would bid (0 without the raise row).
    int getRaiseAmount() const;

private:
    void showAmount(GUIMoney* money, int amount) const;
    std::shared_ptr<GUIFrame> makeRow(const std::string& caption, const std::shared_ptr<GUIWidget>& value) const;
    std::shared_ptr<GUIWidget> makeArrow(bool up);

    std::shared_ptr<GUIFrame> m_bidPanel;
    std::shared_ptr<GUIFrame> m_joinRow;
    std::shared_ptr<GUICustomRichTextView> m_statusText;
    std::shared_ptr<GUICustomRichTextView> m_levelText;
    std::shared_ptr<GUICustomRichTextView> m_countText;
    std::shared_ptr<GUISignButton> m_joinButton;
    std::shared_ptr<GUISignButton> m_raiseButton;
    std::shared_ptr<GUIWidget> m_upArrow;
    std::shared_ptr<GUIWidget> m_downArrow;
    std::shared_ptr<ActionPointer> m_pointer;
    std::shared_ptr<GUICustomRichTextView> m_placeText;
    std::shared_ptr<GUIMoney> m_totalBidMoney;
    std::shared_ptr<GUIMoney> m_myBidMoney;
    std::shared_ptr<GUIMoney> m_stableBidMoney;
    std::shared_ptr<GUIMoney> m_raiseMoney;
    bool m_realMoney = false;
};
