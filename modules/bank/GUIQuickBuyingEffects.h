#pragma once
// The quick-buy window of special effects ("quickBuyEffect"): the "vipBuffGroups" categories on
// the left, the visible "buffItems" of the chosen one on the right, each to use from the bag, buy
// in the global store or look for at the auction, with the time left of an active one. The
// quest pointers can point at one effect and its category. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

class AvailableItemFrame;
class EffectsCategoryItemFrame;
class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUISeparator;

class GUIQuickBuyingEffects : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIQuickBuyingEffects();
    ~GUIQuickBuyingEffects() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Keeps a copy of the quest target; applied at once while open.
    void showQuestTarget(const TargetObjectVO& target);
    /// Forgets the quest target and hides the pointers.
    void clearQuestTargets();

    void fillCategories();
    void showCategory(int categoryId);
    void applyTarget();
    void setPointers(int categoryId, int articleId, const std::string& hint);

    int getSelectedCategory() const { return m_selected; }
    const std::shared_ptr<GUIListPanel>& getCategoryList() const { return m_categories; }
    const std::shared_ptr<GUIListPanel>& getEffectList() const { return m_effects; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    std::vector<std::shared_ptr<EffectsCategoryItemFrame>> getCategoryRows() const;
    std::vector<std::shared_ptr<AvailableItemFrame>> getEffectRows() const;

private:
    int m_selected = 0;
    std::shared_ptr<GUIListPanel> m_categories;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUIListPanel> m_effects;
    std::shared_ptr<GUIFrame> m_header;
    TargetObjectVO m_target;
};
