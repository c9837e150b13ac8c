#pragma once
// The lot creation form of the auction's my-lots tab: the chosen bag item with a count stepper,
// the start price and the buyout (each with a button that copies the other), the duration and
// the fee and tax text. "Создать" checks the form, remembers the values for the item's template
// and has the page put the lot up; "Отменить" goes back to the bag. The minimum start price and
// the fee follow from the template's price and the count; the server decides on its own.

#include <memory>
#include <string>

#include "core/events/EventListener.h"
#include "gui/GUIFrame.h"

class GUIAuctionButton;
class GUICustomRichTextView;
class GUIInputNumber;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIMoney;
class GUIMyLotsPage;
class GUISpriteButton;
class ItemData;
class ItemTpl;

class GUIAuctionLot;

/// The chosen item: picture, title, kind and durability, and the count to put up.
class GUILotInfo : public GUIFrame {
public:
    static constexpr int kDecreaseId = -80;
    static constexpr int kIncreaseId = -81;
    static constexpr int kCountFieldId = -54;

    GUILotInfo(GUIAuctionLot* form, int width);
    ~GUILotInfo() override;

    /// Shows the bag item with the count (at most its bag count); empty when it is not in the bag.
    void setItem(const std::string& itemId, int count);
    void clear();
    /// Shows the count and has the form renew the fee and reset the start price.
    void updateCount();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getCount() const { return m_count; }
    int getBagCount() const { return m_bagCount; }
    const std::shared_ptr<GUIInputNumber>& getCountField() const { return m_countField; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUILabel>& getDescription() const { return m_description; }
    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUISpriteButton>& getDecreaseButton() const { return m_decrease; }
    const std::shared_ptr<GUISpriteButton>& getIncreaseButton() const { return m_increase; }
    bool isListeningToNumpad() const { return m_listening; }

private:
    void step(int delta);
    void listenToNumpad(bool on);

    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_description;
    std::shared_ptr<GUIInputNumber> m_countField;
    std::shared_ptr<GUISpriteButton> m_decrease;
    std::shared_ptr<GUISpriteButton> m_increase;
    int m_count = 0;
    /// Units in the bag; 0 when none is known (no upper stop).
    int m_bagCount = 0;
    GUIAuctionLot* m_form;
    bool m_listening = false;
};

/// The duration choice: one button stating the server's lot duration.
class GUILotTime : public GUIFrame {
public:
    GUILotTime(GUIAuctionLot* form, int width);
    ~GUILotTime() override;

    void select(int tag);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getSelectedTag() const { return m_selectedTag; }

private:
    int m_selectedTag = 0;
    GUIAuctionLot* m_form;
};

class GUIAuctionLot : public GUIFrame {
public:
    GUIAuctionLot(GUIMyLotsPage* page, int width, int height);
    ~GUIAuctionLot() override;

    /// Fills the form for the bag item; the template's remembered settings win over the buyout.
    void setItem(const std::string& itemId, int buyoutPreset, bool showPointer);
    /// The first failing check's message (shown under "Аукцион" when showAlert); true when none.
    bool validate(bool showAlert);
    /// Renews the fee text (nothing without the item); resets the start price to the minimum.
    void updateFee(bool resetStartPrice);
    /// The auction's minimum start price of count units; 0 when the item is not in the bag.
    int getMinStartPrice(int count) const;
    void hideActionPointer();

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::string& getItemId() const { return m_itemId; }
    const std::shared_ptr<GUILotInfo>& getInfo() const { return m_info; }
    const std::shared_ptr<GUIMoney>& getStartPrice() const { return m_startPrice; }
    const std::shared_ptr<GUIMoney>& getBuyout() const { return m_buyout; }
    const std::shared_ptr<GUILotTime>& getDuration() const { return m_duration; }
    const std::shared_ptr<GUICustomRichTextView>& getFeeText() const { return m_feeText; }
    const std::shared_ptr<GUIAuctionButton>& getCreateButton() const { return m_createButton; }
    const std::shared_ptr<GUIAuctionButton>& getCancelButton() const { return m_cancelButton; }
    /// The fee text as last set (the markup); empty before the first.
    const std::string& getFeeMarkup() const { return m_feeMarkup; }
    /// The bag item of the form; null when it left the bag.
    const ItemData* bagItem() const;

private:
    std::shared_ptr<GUILotInfo> m_info;
    std::shared_ptr<GUIMoney> m_startPrice;
    std::shared_ptr<GUIMoney> m_buyout;
    std::shared_ptr<GUILotTime> m_duration;
    std::shared_ptr<GUICustomRichTextView> m_feeText;
    std::shared_ptr<GUIAuctionButton> m_createButton;
    std::shared_ptr<GUIAuctionButton> m_cancelButton;
    std::shared_ptr<GUIListPanel> m_list;
    GUIMyLotsPage* m_page;
    std::string m_itemId;
    std::string m_feeMarkup;
};
