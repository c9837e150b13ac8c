#pragma once
// The recommended items window ("recItemsWindow"): the best equipment for one or more equipment
// slots under the red ribbon, one row per item with the ways to get it (the rows of the
// recommended enchantments window). Rebuilt and reopened on every setup; "Продолжить" closes it.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIBatchSprite;
class GUIItemCell;
class GUILabel;
class GUIListPanel;
class GUISprite;
class Slot;

class GUIRecommendedItemsWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIRecommendedItemsWindow();
    ~GUIRecommendedItemsWindow() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Sets the window up for the equipment slots (at least one) and opens it.
    void setup(const std::vector<const Slot*>& slots);

    /// The item order: higher skill sum, lower "level", higher "slotId", "trend", "quality",
    /// "realPrice", then "price" first.
    static bool compareRecommendedItems(int a, int b);

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUILabel>& getSlotTitle() const { return m_slotTitle; }
    const std::shared_ptr<GUIWidget>& getContinueButton() const { return m_continueButton; }
    const std::shared_ptr<GUIBatchSprite>& getRibbon() const { return m_ribbon; }
    const std::shared_ptr<GUISprite>& getHeaderImage() const { return m_headerImage; }
    std::shared_ptr<GUIItemCell> findCell(int itemTplId) const;
    /// The template ids of the rows, top to bottom.
    std::vector<int> getRowIds() const;

private:
    std::shared_ptr<GUIWidget> m_continueButton;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUILabel> m_slotTitle;
    std::shared_ptr<GUIBatchSprite> m_ribbon;
    std::shared_ptr<GUISprite> m_headerImage;
    std::map<int, std::shared_ptr<GUIItemCell>> m_cells;
};
