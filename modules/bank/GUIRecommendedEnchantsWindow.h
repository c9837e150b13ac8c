#pragma once
// The recommended enchantments window ("recEnchantWindow"): for each enchant slot of an item,
// the best enchantments ("меты") that fit it, one row each with the ways to get them. Rebuilt
// and reopened on every setup; "Продолжить" closes it. Main thread only.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIItemCell;
class GUILabel;
class GUIListPanel;

class GUIRecommendedEnchantsWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIRecommendedEnchantsWindow();
    ~GUIRecommendedEnchantsWindow() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The enchantments recommended for the enchant slots (by code) of the item template.
    void setup(const std::set<std::string>& slotCodes, int itemTplId);

    /// The enchantment order: higher "level", "quality", "enchantSlot" text, "trend", then
    /// "title" text first.
    static bool compareRecommendedEnchants(int a, int b);

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUILabel>& getSlotTitle() const { return m_slotTitle; }
    const std::shared_ptr<GUILabel>& getNoEnchantsLabel() const { return m_noEnchantsLabel; }
    const std::shared_ptr<GUIWidget>& getContinueButton() const { return m_continueButton; }
    std::shared_ptr<GUIItemCell> findCell(int itemTplId) const;

private:
    std::shared_ptr<GUIWidget> m_continueButton;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUILabel> m_slotTitle;
    std::shared_ptr<GUILabel> m_noEnchantsLabel;
    std::unordered_map<int, std::shared_ptr<GUIItemCell>> m_cells;
};
