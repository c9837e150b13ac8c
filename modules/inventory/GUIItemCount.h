#pragma once
// The count section: "less", the number and "more", with the caption "Количество:" and its
// maximum, and the total price of the chosen count. A click on the number opens the numpad.
// Main thread only.

#include <functional>
#include <memory>

#include "gui/GUIFrame.h"

class GUIBadge;
class GUIInputNumber;
class GUILabel;
class GUIMoney;
class GUISpriteButton;

class GUIItemCount : public GUIFrame {
public:
    static constexpr int kLessId = -80;
    static constexpr int kMoreId = -81;
    static constexpr int kFieldId = -54;

    explicit GUIItemCount(int width);
    ~GUIItemCount() override;

    static std::shared_ptr<GUIItemCount> create(int width);

    /// Rebuilds the rows for a new use.
    void setup(bool refundPrice, int pricePerPiece, bool broken, int moneyType, int maxCount, int initialCount,
               bool hideCaptionRow, int badgeId);
    /// Shows the count and the total, then calls the change callback.
    void refresh();
    /// The count within 1 and the effective maximum, then refresh.
    void setCount(int count);
    int getCount() const { return m_count; }
    /// The caller's maximum and the affordable one combined; 0 means no limit.
    int getEffectiveMax() const;
    void setOnChange(std::function<void(int)> onChange) { m_onChange = std::move(onChange); }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getMaxCount() const { return m_maxCount; }
    int getPricePerPiece() const { return m_pricePerPiece; }
    int getMoneyType() const { return m_moneyType; }
    int getBadgeId() const { return m_badgeId; }
    const std::shared_ptr<GUIMoney>& getMoney() const { return m_money; }
    const std::shared_ptr<GUIBadge>& getBadge() const { return m_badge; }
    const std::shared_ptr<GUIInputNumber>& getCountField() const { return m_countField; }
    const std::shared_ptr<GUILabel>& getPriceLabel() const { return m_priceLabel; }
    const std::shared_ptr<GUISpriteButton>& getLessButton() const { return m_lessButton; }
    const std::shared_ptr<GUISpriteButton>& getMoreButton() const { return m_moreButton; }
    const std::shared_ptr<GUILabel>& getMaxLabel() const { return m_maxLabel; }

private:
    void stopListening();
    void less();
    void more();

    int m_pricePerPiece = 0;
    int m_moneyType = 0;
    int m_badgeId = 0;
    int m_maxCount = 0;
    int m_affordableMax = 0;
    int m_count = 1;
    bool m_broken = false;
    bool m_refundPrice = false;
    std::shared_ptr<GUIMoney> m_money;
    std::shared_ptr<GUIBadge> m_badge;
    std::shared_ptr<GUIInputNumber> m_countField;
    std::shared_ptr<GUILabel> m_priceLabel;
    std::function<void(int)> m_onChange;
    // The arrows and the maximum caption of the current rows.
    std::shared_ptr<GUISpriteButton> m_lessButton;
    std::shared_ptr<GUISpriteButton> m_moreButton;
    std::shared_ptr<GUILabel> m_maxLabel;
};
