#pragma once
// The pages of the professions window: a crafting page per crafting profession (its header and
// its recipe panel); the gathering page is farm/FarmPage.h.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/ExpandList.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/farm/FarmPage.h"

class GUILabel;
class GUISeparator;
struct Prof;
struct Recipe;
struct RecipeGroup;

namespace Gui {
namespace Professions {

namespace Craft {

class Info;

/// The recipes of one crafting profession as a tree of groups (three levels), searchable by the
/// window's text, beside the recipe details; the selected recipe and its group path are
/// remembered and restored by every rebuild.
class Page : public GUIPropertyPage, public PageBase, public Gui::Expand::List::Observer {
public:
    Page(WindowBase* window, int width, int height, const Prof* prof, std::shared_ptr<IngredientIndex> index);
    ~Page() override;
    void init() override;

    void onPageShown() override;
    void onPageHidden() override;

    using GUIPropertyPage::update;
    void refresh() override;
    /// Rebuilds now while shown, else marks the tree stale.
    void update() override;
    void invalidate() override { m_dirty = true; }
    void onWindowClosed() override;
    void onWindowOpened() override;

    void onGroupToggled(std::shared_ptr<Gui::Expand::GroupItem::Frame> group) override;
    void onItemSelected(std::shared_ptr<Gui::Expand::Item::Frame> item) override;

    const Prof* getProf() const { return m_prof; }
    /// Remembers the recipe and its group, and expands and selects them when the tree is built.
    void selectRecipe(int recipeId);
    /// The same for the first recipe, in id order, that makes the item.
    void selectRecipeByItemTpl(int itemTplId);

    const std::shared_ptr<Info>& getInfo() const { return m_info; }
    const std::shared_ptr<Gui::Expand::List::Frame>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getLeftColumn() const { return m_leftColumn; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    const std::shared_ptr<GUILabel>& getRankLabel() const { return m_rankLabel; }
    /// The text given to the rank label ("" without a rank).
    const std::string& getRankText() const { return m_rankText; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    /// The groups of the tree in their order.
    const std::vector<const RecipeGroup*>& getGroups() const { return m_groups; }
    /// The profession's recipes of the group, larger "order" first.
    const std::vector<const Recipe*>* recipesOf(int groupId) const;
    bool isDirty() const { return m_dirty; }
    bool isShown() const { return m_shown; }
    int getRebuildCount() const { return m_rebuilds; }
    int getCurrentGroupId() const { return m_currentGroupId; }
    std::optional<int> getSelectedRecipeId() const;

private:
    void buildIndex();
    bool isRecipeShown(const Recipe& recipe) const;
    bool matchesSearch(const Recipe& recipe) const;
    bool groupMatchesSearch(const RecipeGroup& group) const;
    bool isShownTopGroup(const RecipeGroup& group) const;
    bool hasSubGroups(int groupId) const;
    const std::string& searchText() const;
    void rebuild();
    void restoreSelection();
    void updateHeader();
    const std::vector<const RecipeIngredient*>* ingredientsOf(const Recipe& recipe);
    void clearTree();

    WindowBase* m_window;
    const Prof* m_prof;
    std::vector<const RecipeGroup*> m_groups;
    std::shared_ptr<IngredientIndex> m_ingredients;
    bool m_shown = false;
    bool m_dirty = true;
    std::shared_ptr<GUIFrame> m_root;
    std::shared_ptr<GUIFrame> m_leftColumn;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_titleRow;
    std::shared_ptr<GUILabel> m_rankLabel;
    std::string m_rankText;
    std::shared_ptr<GUIFrame> m_listHolder;
    std::shared_ptr<Gui::Expand::List::Frame> m_list;
    std::shared_ptr<Info> m_info;
    std::shared_ptr<GUISeparator> m_separator;
    std::unordered_map<int, std::vector<const Recipe*>> m_recipesByGroup;
    int m_currentGroupId = 0;
    bool m_hasSelection = false;
    int m_selectedRecipeId = 0;
    /// Upper-cased "title" of every record of "recipes", by id (static data, read once).
    std::unordered_map<int, std::string> m_upperTitles;
    int m_rebuilds = 0;
};

}  // namespace Craft

}  // namespace Professions
}  // namespace Gui
