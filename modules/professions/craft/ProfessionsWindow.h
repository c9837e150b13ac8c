#pragma once
// The professions window ("professions"): a property sheet with the gathering professions on the
// first tab and one tab per crafting profession; under the tabs a search field, "Сбросить" and
// the header the page on show publishes; "К коллекции" and "Подробнее" in the title bar. The
// pages live as long as the window; the sheet, the caption contents and the money label are
// rebuilt at each opening. Data changes refresh every page once at the next frame. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

struct Prof;
struct RecipeIngredient;
class GUIMoneyLabel;
class GUIPropertySheet;
class GUIRichTextEdit;

namespace Gui {
namespace Professions {

/// The recipe id -> that recipe's ingredients in their "order".
using IngredientIndex = std::unordered_map<int, std::vector<const RecipeIngredient*>>;

namespace Craft {
class Page;
}
namespace Farm {
class Page;
}

/// What the window asks of its pages.
class PageBase {
public:
    virtual ~PageBase() = default;
    virtual void refresh() = 0;
    virtual void update() = 0;
    virtual void invalidate() = 0;
    virtual void onWindowClosed() = 0;
    virtual void onWindowOpened() = 0;
};

/// What the pages see of the window.
class WindowBase : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    virtual std::shared_ptr<GUIFrame> getHeaderFrame() = 0;
    virtual void setFilterText(const std::string& text);
    /// The search text, upper-cased; empty: no filter.
    const std::string& getFilterText() const { return m_filterText; }
    /// Shows the content in the header area; "К коллекции" opens the collection (0: inert),
    /// "Подробнее" the link (empty: inert).
    void setHeader(const std::shared_ptr<GUIFrame>& content, const std::string& link, int collectionId);
    /// A header of one title label.
    void setHeaderTitle(const std::string& title, const std::string& link, int collectionId);

    int getCollectionButtonIndex() const { return m_collectionButton; }
    int getDetailsButtonIndex() const { return m_detailsButton; }

protected:
    WindowBase();

    int m_collectionButton = -1;
    int m_detailsButton = -1;
    std::string m_filterText;
};

class Window : public WindowBase {
public:
    /// The argument is kept and not read.
    explicit Window(bool unused = false);
    ~Window() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    std::shared_ptr<GUIFrame> getHeaderFrame() override;
    void setFilterText(const std::string& text) override;

    /// Opens on the crafting tab and recipe that make the item template; nothing when no recipe
    /// makes it.
    void openOn(int itemTplId);
    /// Keeps the quest-goal target: a "craftItem" target selects its recipe at opening.
    void showQuestTarget(const TargetObjectVO& target);
    void clearQuestTargets();

    const std::vector<std::shared_ptr<Craft::Page>>& getCraftPages();
    const std::shared_ptr<Farm::Page>& getFarmPage();
    const std::shared_ptr<GUIPropertySheet>& getSheetIfBuilt() const { return m_sheet; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabelIfBuilt() const { return m_moneyLabel; }
    const std::shared_ptr<GUIRichTextEdit>& getSearchField() const { return m_search; }
    const std::optional<TargetObjectVO>& getTarget() const { return m_target; }
    /// The crafting professions for the player (administrator-only ones for administrators),
    /// by "order".
    static std::vector<const Prof*> professionsOfType(const std::string& type);
    /// Resets the search (the "Сбросить" button's action).
    void resetSearch();

private:
    std::shared_ptr<GUIPropertySheet> getPropertySheet();
    std::shared_ptr<GUIPropertySheet> makeSheet() const;
    /// The inner size of the sheet's page area: the size every page is made at.
    std::pair<int, int> pageArea();
    void applyTarget();
    std::vector<PageBase*> pages() const;
    static const std::vector<int>& watchedEvents();
    /// The sheet taken out; with remember, the pages hear of it and the shown profession is kept.
    void dropSheet(bool remember);
    /// Pages made before a table was stored again point into freed records (professions, recipes,
    /// ingredients, reputations): they are dropped, and made anew at once while the window is open.
    void renewStalePages();

    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<Farm::Page> m_farmPage;
    std::optional<std::vector<std::shared_ptr<Craft::Page>>> m_craftPages;
    /// WorldTables::storeCount when the first of the pages was made.
    unsigned long m_pagesReadAt = 0;
    bool m_pagesDirty = true;
    std::optional<int> m_rememberedProf;
    std::optional<TargetObjectVO> m_target;
    bool m_refreshRequested = false;
    std::shared_ptr<GUIRichTextEdit> m_search;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<IngredientIndex> m_index;
    std::optional<std::pair<int, int>> m_pageArea;
};

}  // namespace Professions
}  // namespace Gui
