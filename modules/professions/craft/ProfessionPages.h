#pragma once
// The pages of the professions window: a crafting page per crafting profession (its header and
// its recipe panel) and the gathering page (its heading).

#include <memory>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"
#include "modules/professions/craft/ProfessionsWindow.h"

struct Prof;
struct Recipe;

namespace Gui {
namespace Professions {

namespace Craft {

class Info;

class Page : public GUIPropertyPage, public PageBase {
public:
    Page(WindowBase* window, int width, int height, const Prof* prof, std::shared_ptr<IngredientIndex> index);
    ~Page() override;
    void init() override;
    void setSize(int width, int height) override;

    void onPageShown() override;
    void onPageHidden() override;

    using GUIPropertyPage::update;
    void refresh() override;
    void update() override;
    void invalidate() override { m_dirty = true; }
    void onWindowClosed() override;
    void onWindowOpened() override;

    const Prof* getProf() const { return m_prof; }
    /// Remembers the recipe (when it exists) as the pending selection.
    void selectRecipe(int recipeId);
    /// Remembers the first recipe, in id order, that makes the item.
    void selectRecipeByItemTpl(int itemTplId);

    const std::shared_ptr<Info>& getInfo() const { return m_info; }
    bool isDirty() const { return m_dirty; }
    int getRebuildCount() const { return m_rebuilds; }

private:
    void rebuild();
    void publishHeader();

    WindowBase* m_window;
    const Prof* m_prof;
    std::shared_ptr<IngredientIndex> m_index;
    std::shared_ptr<Info> m_info;
    const Recipe* m_pending = nullptr;
    const Recipe* m_shown = nullptr;
    bool m_highlight = false;
    bool m_dirty = true;
    bool m_onShow = false;
    int m_rebuilds = 0;
};

}  // namespace Craft

namespace Farm {

class Page : public GUIPropertyPage, public PageBase {
public:
    Page(WindowBase* window, std::vector<const Prof*> profs, int width, int height);
    void onPageShown() override;

    using GUIPropertyPage::update;
    void refresh() override {}
    void update() override {}
    void invalidate() override {}
    void onWindowClosed() override {}
    void onWindowOpened() override {}

    const std::vector<const Prof*>& getProfs() const { return m_profs; }

private:
    WindowBase* m_window;
    std::vector<const Prof*> m_profs;
};

}  // namespace Farm

}  // namespace Professions
}  // namespace Gui
