#pragma once
// The buttons other windows put next to an item they mention: buy it in the global store
// ("Купить" with the price), look for it at the auction ("Найти"), or wait for the store's
// purchase limit ("Купить через"); and the block of item cells of the level-up windows. Buying
// happens in the item card, which these buttons open. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/Countdown.h"
#include "gui/ButtonTemplates.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"

class GUIBadge;
class GUILabel;
class GUIListPanel;
struct MoneyType;
namespace Gui::Money {
class Frame;
}

namespace Gui::Item {

namespace BasicButton {
std::string getShadowTilesetPath();
/// The border height of the light-yellow tileset; 0 when it cannot be made.
int getDefaultHeight();

/// The light-yellow item button; a click runs the action.
class Frame : public Gui::Button::ClickableTilesetButton {
public:
    Frame(std::function<void()> action, int width);
    explicit Frame(int width);
};
}  // namespace BasicButton

namespace BuyInStoreButton {
class Frame : public BasicButton::Frame {
public:
    /// A badge price when badge is not 0, else the price in the record's money (none: no price).
    Frame(const MoneyType* moneyType, int price, int badge, int width);
    void init() override;

    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    const std::shared_ptr<Gui::Money::Frame>& getMoney() const { return m_money; }
    const std::shared_ptr<GUIBadge>& getBadge() const { return m_badge; }

private:
    const MoneyType* m_moneyType;
    int m_price;
    int m_badgeId;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<Gui::Money::Frame> m_money;
    std::shared_ptr<GUIBadge> m_badge;
};
}  // namespace BuyInStoreButton

namespace FindOnAuctionButton {
class Frame : public BasicButton::Frame {
public:
    explicit Frame(int width);
    void init() override;
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    std::shared_ptr<GUILabel> m_caption;
};
}  // namespace FindOnAuctionButton

namespace VariantButton {
int getDefaultWidth();

/// The store button, the auction button or the purchase limit's countdown for a template and
/// its store offer. Mode 0: store, else auction, else countdown; 1: store, else countdown; 2:
/// auction only; any other: nothing.
class VariantButtonFrame : public GUIFrame {
public:
    VariantButtonFrame(int itemTplId, const PropertyBag& npcItem, std::string place, int mode, int width,
                       int maxLevel);
    VariantButtonFrame(int itemTplId, const PropertyBag& npcItem, int mode, int width, int maxLevel);
    void init() override;

    /// The count the card starts buying; never below 0.
    void setCount(int count) { m_count = count < 0 ? 0 : count; }
    int getCount() const { return m_count; }

    void setVisible(bool visible) override { GUIWidget::setVisible(visible); }
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<BuyInStoreButton::Frame>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<FindOnAuctionButton::Frame>& getAuctionButton() const { return m_auctionButton; }
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    const std::optional<ItemData>& getOwnedItem() const { return m_ownedItem; }

private:
    void build();

    int m_itemTplId;
    std::string m_place;
    int m_mode;
    int m_buttonWidth;
    int m_maxLevel;
    std::shared_ptr<BuyInStoreButton::Frame> m_buyButton;
    std::shared_ptr<FindOnAuctionButton::Frame> m_auctionButton;
    PropertyBag m_npcItem;
    std::optional<ItemData> m_ownedItem;
    int m_count = 0;
    std::shared_ptr<GUILabel> m_timeLabel;
    Utils::Countdown m_countdown;
};
}  // namespace VariantButton

/// The player cannot buy the item now: the global store's offer when it sells the item must be
/// visible and buyable, else every offer of the first NPC that sells it must pass its buy
/// condition. An item sold nowhere is not marked.
bool isOutOfReachNow(int itemTplId);

/// Appends a "panel10" block of item cells of the templates (source "levelup", red over what the
/// player cannot buy now) under the caption; false, adding nothing, without a list or ids. The
/// level-up window and the rank popups show one block per item group.
bool addItemBlock(const std::shared_ptr<GUIListPanel>& list, const std::vector<int>& itemTplIds,
                  const std::string& caption);

}  // namespace Gui::Item
