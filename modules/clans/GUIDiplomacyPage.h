#pragma once
// The clan window's diplomacy tab: for a player with the access "diplom", three category tabs on
// the left (alliances, clan wars, war history) and the chosen category's frame on the right;
// without it a line of text. The page hands the server's war history to the history table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/clans/ClanPages.h"

class GUILabel;
class GUIListPanel;

/// One category tab: the yellow gradient, or light green while selected.
class GUIDiplomacyPageCategory : public GUIFrame {
public:
    GUIDiplomacyPageCategory(const std::string& caption, int width, std::function<void()> action);
    ~GUIDiplomacyPageCategory() override;

    void setSelected(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isShownSelected() const;
    const std::shared_ptr<GUIFrame>& getInner() const { return m_inner; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    std::function<void()> m_action;
    std::shared_ptr<GUIFrame> m_inner;
    std::shared_ptr<GUILabel> m_caption;
};

class GUIDiplomacyPage : public GUIClanPage {
public:
    GUIDiplomacyPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                     const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIDiplomacyPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;

    void build();
    void clearPage();
    void clearContent();
    void addCategory(const std::string& caption, std::function<void()> action);
    void showAlliances();
    void showWarState();
    void showHistory();
    void onWarHistory(const EventParams& params);

    bool lacksPermission() const { return m_noPermission; }
    const std::shared_ptr<GUIWidget>& getContent() const { return m_content; }
    const std::shared_ptr<GUIListPanel>& getContentList() const { return m_contentList; }
    const std::shared_ptr<GUIListPanel>& getCategoryList() const { return m_categoryList; }
    const std::vector<std::shared_ptr<GUIDiplomacyPageCategory>>& getCategories() const { return m_categories; }
    /// The no-permission message; null while the page shows its categories.
    const std::shared_ptr<GUILabel>& getMessage() const { return m_message; }

private:
    bool m_noPermission = false;
    std::shared_ptr<GUIWidget> m_content;
    std::shared_ptr<GUIListPanel> m_contentList;
    std::shared_ptr<GUIListPanel> m_categoryList;
    std::vector<std::shared_ptr<GUIDiplomacyPageCategory>> m_categories;
    std::shared_ptr<GUILabel> m_message;
};
