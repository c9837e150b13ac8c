#pragma once
// The item card (tooltip kind "cell"): the item's title in its quality colour, the details block
// (requirements, price, volume, lifetime and ownership notes), effects and skills, improvements,
// the offer's restriction, the description, the charge and the durability, and the caller's
// caption. An item comparable with another becomes a pair of cards side by side, the other one
// grey. The card counts the item's lifetime down every frame. Main thread only.

#include <memory>

#include "gui/tooltips/GUIBaseAlt.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"

class GUILabel;

class GUICellAlt : public GUIBaseAlt {
public:
    /// One card built from the bag.
    explicit GUICellAlt(const EventParams& params);
    /// A pair of two finished cards.
    GUICellAlt(std::shared_ptr<GUICellAlt> first, std::shared_ptr<GUICellAlt> second);
    ~GUICellAlt() override;

    /// One card, or a pair when the item is compared with another.
    static std::shared_ptr<GUIBaseAlt> create(const EventParams& params);

    /// The details block; sets m_npcItem, m_expireTime and m_expireLabel.
    std::shared_ptr<GUIFrame> buildDetails(const EventParams& params, bool grey);

    void update(float dt) override;

    const ItemData& getItem() const { return m_item; }
    const ItemData& getCompareItem() const { return m_compareItem; }
    const NpcItem& getNpcItem() const { return m_npcItem; }
    double getExpireTime() const { return m_expireTime; }
    std::shared_ptr<GUILabel> getExpireLabel() const { return m_expireLabel; }
    std::shared_ptr<GUICellAlt> getFirst() const { return m_first; }
    std::shared_ptr<GUICellAlt> getSecond() const { return m_second; }
    bool followsPointer() const { return m_followsPointer; }
    /// The details block, the charge bar and the durability widget of a card (empty when absent).
    std::shared_ptr<GUIFrame> getDetails() const { return m_details; }
    std::shared_ptr<GUIFrame> getEffects() const { return m_effects; }
    std::shared_ptr<GUIWidget> getChargeBar() const { return m_chargeBar; }
    std::shared_ptr<GUILabel> getChargeCaption() const { return m_chargeCaption; }
    std::shared_ptr<GUIWidget> getDurability() const { return m_durability; }

private:
    double m_expireTime = 0.0;
    std::shared_ptr<GUILabel> m_expireLabel;
    ItemData m_item;
    ItemData m_compareItem;
    NpcItem m_npcItem;
    bool m_followsPointer = true;
    std::shared_ptr<GUICellAlt> m_first;
    std::shared_ptr<GUICellAlt> m_second;
    std::shared_ptr<GUIFrame> m_details;
    std::shared_ptr<GUIFrame> m_effects;
    std::shared_ptr<GUIWidget> m_chargeBar;
    std::shared_ptr<GUILabel> m_chargeCaption;
    std::shared_ptr<GUIWidget> m_durability;
};
