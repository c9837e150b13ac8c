#pragma once
// The item picture of an auction lot row: the template's picture with the count badge in its
// bottom-right corner (shown once the picture is there), greyed while pressed or selected, a hand
// cursor and a tooltip; a click opens the item card for the lot.

#include <memory>
#include <string>

#include "gui/GUILazySprite.h"
#include "records/AuctionRecords.h"

class GUIFigurePlate;
class GUILabel;

class GUILotIcon : public GUILazySprite {
public:
    explicit GUILotIcon(const Lot& lot);
    ~GUILotIcon() override;

    void init() override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;
    void setSelected(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Sizes and centres the picture, then places the badge (hidden until there is a picture).
    void updateTransform() override;

    /// The badge text of a lot: "<count>/<left>" or "*" for a store offer, else the count.
    static std::string badgeText(const Lot& lot);

    const std::shared_ptr<GUILabel>& getBadge() const { return m_badge; }
    const Lot& getLot() const { return m_lot; }

private:
    void applyTint();

    std::shared_ptr<GUILabel> m_badge;
    std::shared_ptr<GUIFigurePlate> m_plate;  // under the badge
    Lot m_lot;
};
