#pragma once
// One row of a trade's offered-items list: the item in a small cell with its count, its title in
// the colour of its quality and, for the own rows only, a close button that asks to take the item
// out of the trade. The removal runs from the main-thread queue, after the click is handled.

#include <functional>
#include <memory>

#include "gui/GUIFrame.h"
#include "records/ItemRecords.h"

class GUIItemCell;
class GUILabel;
class GUISpriteButton;

class GUITradeItem : public GUIFrame {
public:
    /// onRemove empty: no close button (the opponent's rows).
    GUITradeItem(const ItemData& item, int count, int width, std::function<void()> onRemove);
    ~GUITradeItem() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const ItemData& getItem() const { return m_item; }
    const std::string& getItemId() const { return m_item.getId(); }
    int getCount() const { return m_count; }
    /// The new offered count, shown in the cell.
    void setCount(int count);
    bool isRemoveRequested() const { return m_removeRequested; }

    const std::shared_ptr<GUIItemCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUISpriteButton>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }

private:
    ItemData m_item;
    int m_count;
    std::shared_ptr<GUIItemCell> m_cell;
    std::shared_ptr<GUISpriteButton> m_closeButton;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::function<void()> m_onRemove;
    bool m_removeRequested = false;
};
