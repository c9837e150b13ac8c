#pragma once
// One collection panel of the bank's strip: the collection's parts, whether the set is complete
// and the big green button that hands it in. A discount panel (discount value not 0) shows the
// discount on its button and turns into a badge with the percentage, the largest bonus and the
// time left while the player's money bonus runs; any other panel carries a chest that opens the
// reward's item card. Follows the player's data (bus 103, 145, 146). Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

namespace Template {
struct Collection;
}  // namespace Template

class GUICollectionItems;
class GUICustomRichTextView;
class GUILabel;
class GUISeparator;
class GUISprite;
class GUISpriteButton;

class GUIBankCollection : public GUIFrame {
public:
    static constexpr int kCollectId = 0;
    static constexpr int kChestId = -17;

    GUIBankCollection(const Template::Collection& collection, std::string description, int discountValue,
                      int bonusItem, int width);
    ~GUIBankCollection() override;

    /// Shows the player's state: the badge while a bonus runs (discount panel), else the set.
    void refresh();
    /// Switches between the badge and the collection face; the percentage picture is the bonus's.
    void setBonusActive(bool active, int bonus);

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isDiscountPanel() const { return m_discountValue != 0; }
    bool isBonusActive() const { return m_bonusActive; }
    int getCollectionId() const { return m_collectionId; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_status; }
    const std::shared_ptr<GUILabel>& getDescriptionLabel() const { return m_description; }
    const std::shared_ptr<GUILabel>& getHeaderLabel() const { return m_header; }
    const std::shared_ptr<GUILabel>& getDiscountLabel() const { return m_discountLabel; }
    const std::shared_ptr<GUISpriteButton>& getCollectButton() const { return m_collectButton; }
    const std::shared_ptr<GUISpriteButton>& getChest() const { return m_chest; }
    const std::shared_ptr<GUICollectionItems>& getItems() const { return m_items; }
    const std::shared_ptr<GUIFrame>& getBadge() const { return m_badge; }
    const std::shared_ptr<GUICustomRichTextView>& getBadgeText() const { return m_badgeText; }
    const std::shared_ptr<GUISprite>& getBadgePercent() const { return m_badgePercent; }

private:
    bool bonusRunning() const;

    std::string m_descriptionText;
    int m_discountValue;
    int m_bonusItem;
    double m_bonusEnd = 0.0;
    double m_countdown = 0.0;
    int m_collectionId = 0;
    bool m_bonusActive = false;

    std::shared_ptr<GUILabel> m_status;
    std::shared_ptr<GUICollectionItems> m_items;
    std::shared_ptr<GUISpriteButton> m_collectButton;
    std::shared_ptr<GUIFrame> m_overlay;
    std::shared_ptr<GUILabel> m_description;
    std::shared_ptr<GUILabel> m_header;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUILabel> m_discountLabel;
    std::shared_ptr<GUISpriteButton> m_chest;
    std::shared_ptr<GUIFrame> m_badge;
    std::shared_ptr<GUICustomRichTextView> m_badgeText;
    std::shared_ptr<GUISprite> m_badgePercent;
};
