#pragma once
// An equipment slot cell of the paper doll: its slot-mask group, slot name and id, the slot
// picture, the question icon of a slot the player has not opened yet and the comparison with the
// item worn on the other side. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modules/item_cells/GUIItemCell.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"

class GUILazySprite;
class GUISprite;

class HeroSlotCell : public GUIItemCell {
public:
    /// Cell types: the background image and the question icon depend on it.
    enum CellType { kSmall = 0, kBig = 1, kLong = 2 };

    HeroSlotCell(const std::string& maskName, const std::string& slotName, const std::string& picturePath,
                 int cellType, bool otherPlayer, float scale);
    ~HeroSlotCell() override;

    // ---- own virtual operations, in slot order ----
    virtual const std::string& getMaskName() const { return m_maskName; }
    virtual void setMaskName(const std::string& name) { m_maskName = name; }
    virtual const std::string& getSlotName() const { return m_slotName; }
    virtual void setSlotName(const std::string& name) { m_slotName = name; }
    virtual int getSlotId() const { return m_slotId; }
    virtual void setSlotId(int id) { m_slotId = id; }

    // ---- overrides ----
    void showItemInfo() override;
    void setSource(const std::string& place) override;
    void activate() override;

    void setPicture(const std::string& path);
    void updateQuestionIcon();
    void setCompareItem(const ItemData& item);
    void setCompareText(const std::string& text);
    void setCompareColor(const cocos2d::ccColor3B& color);
    /// Text, colour, compared item and mark back to none.
    void clearComparison();

    /// The parameters showItemInfo hands to the item card.
    EventParams buildInfoParams() const;

    int getCellType() const { return m_cellType; }
    bool isOtherPlayer() const { return m_otherPlayer; }
    const std::string& getCompareText() const { return m_compareText; }
    const cocos2d::ccColor3B& getCompareColor() const { return m_compareColor; }
    const ItemData& getCompareItem() const { return m_compareItem; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUISprite>& getQuestionIcon() const { return m_questionIcon; }

    static const std::string& backgroundPathOf(int cellType);
    static const std::string& questionIconPathOf(int cellType);

private:
    /// Whether question icons may show at all now: own cell, no survival, not in the well fight.
    bool questionIconsAllowed() const;
    bool isSlotNew() const;
    /// The slot templates an empty-slot popup describes; false when the look-up finds nothing.
    bool collectSlotTemplates(std::vector<const Slot*>& out) const;

    std::string m_maskName;
    std::string m_slotName;
    int m_slotId = 0;
    float m_scale = 1.f;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUISprite> m_questionIcon;
    int m_cellType = kBig;
    bool m_otherPlayer = false;
    cocos2d::ccColor3B m_compareColor{0, 0, 0};
    std::string m_compareText;
    ItemData m_compareItem;
};
