#pragma once
// One offer of the store grid: the item cell with its level and badges, the title in its quality
// colour, the count picker and one action button: buy (mode 0), add to the basket (mode 1) or
// remove from it (mode 2). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/NpcShopRecords.h"

class GUIFrameButton;
class GUIItemCell;
class GUIItemCount;
class GUILabel;
class GUILazySprite;

class GUIStoreCell : public GUIFrame {
public:
    enum Mode { kModeBuy = 0, kModeAdd = 1, kModeRemove = 2 };

    GUIStoreCell(int width, int mode);
    ~GUIStoreCell() override;
    /// The height of every slot.
    static int slotHeight();
    /// Lays the left column out again once the discount picture has its size (it loads later).
    void update(float dt) override;

    /// Builds the slot for the offer; it stays hidden in place when the template is missing.
    void setup(const NpcItem& offer, int count, float iconDelay, const std::string& beltPlace);
    /// The action of the slot's button.
    static void runButtonAction(GUIStoreCell& slot, const std::string& beltPlace, int requiredLevel);
    /// Buys the offer with the picker's count.
    void buy(const std::string& beltPlace);
    /// Forwarded to the count picker (now and at every setup).
    void setOnChange(std::function<void(int)> onChange);

    int getMode() const { return m_mode; }
    bool isNotSetUp() const { return m_notSetUp; }
    bool isBuyable() const { return m_buyable; }
    const NpcItem& getOffer() const { return m_offer; }
    const std::shared_ptr<GUIItemCell>& getItemCell() const { return m_cell; }
    const std::shared_ptr<GUIItemCount>& getCountPicker() const { return m_count; }
    const std::shared_ptr<GUIFrameButton>& getButton() const { return m_button; }
    const std::shared_ptr<GUILabel>& getLevelLabel() const { return m_levelLabel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getBestBuyLabel() const { return m_bestBuyLabel; }
    const std::shared_ptr<GUILabel>& getDiscountLabel() const { return m_discountLabel; }
    float getIconDelay() const { return m_iconDelay; }

private:
    int m_mode;
    NpcItem m_offer;
    bool m_notSetUp = true;
    bool m_buyable = false;
    float m_iconDelay = 0.f;
    std::shared_ptr<GUIItemCell> m_cell;
    std::shared_ptr<GUIItemCount> m_count;
    std::shared_ptr<GUIFrameButton> m_button;
    std::shared_ptr<GUILabel> m_levelLabel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_bestBuyLabel;
    std::shared_ptr<GUILabel> m_discountLabel;
    std::shared_ptr<GUIWidget> m_discountImage;
    std::shared_ptr<GUIFrame> m_leftColumn;
    int m_discountHeight = 0;
    std::function<void(int)> m_onChange;
};
