/*
 * Shows one profession's recipes as an expandable tree beside a details panel. Building the page
 * indexes the recipes by group once; each rebuild then lists only the top groups, and a group's
 * recipes and nested groups are created when its row is first expanded. The current group and
 * recipe are kept as ids, not as rows, so a rebuild can throw all rows away and find the selection
 * again. While the page is hidden, changes only mark it stale, and the next showing does the work.
 * The search text belongs to the window and is read afresh at each check.
 */
#include "modules/professions/craft/ProfessionPages.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "modules/professions/craft/CraftGroupRow.h"
#include "modules/professions/craft/CraftInfo.h"
#include "modules/professions/craft/CraftRecipeRow.h"
#include "modules/professions/reputations/ReputationRange.h"
#include "records/ReputationRanks.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Professions {

namespace {
// "profs" fields.
constexpr std::uint8_t kPageProfId = 0;
constexpr std::uint8_t kPageProfTitle = 1;
constexpr std::uint8_t kPageProfReputationId = 5;
constexpr std::uint8_t kPageProfLink = 12;
constexpr std::uint8_t kPageProfCollectionId = 13;
constexpr std::uint8_t kPageProfTabBigPicture = 15;
// "recipes" fields.
constexpr std::uint8_t kPageRecipeId = 0;
constexpr std::uint8_t kPageRecipeTitle = 1;
constexpr std::uint8_t kPageRecipeOrder = 2;
constexpr std::uint8_t kPageRecipeItemTplId = 3;
constexpr std::uint8_t kPageRecipeGroupId = 5;
constexpr std::uint8_t kPageRecipeProfId = 6;
constexpr std::uint8_t kPageRecipeHideMissing = 16;
constexpr std::uint8_t kPageRecipeAdmin = 17;
// "recipeGroups" fields.
constexpr std::uint8_t kPageGroupId = 0;
constexpr std::uint8_t kPageGroupOrder = 2;
constexpr std::uint8_t kPageGroupParent = 3;

const char* const kSeparatorImage = "static/data/gui/panels/defaultR.png";

// A missing field reads as 0, which the tree code also takes as "no group" or "no parent".
int intOf(const PropertyBag& bag, std::uint8_t field) {
    return bag.count(field) ? bag.getInt(field) : 0;
}
bool flagOf(const PropertyBag& bag, std::uint8_t field) {
    return bag.count(field) && bag.getBool(field);
}
double doubleOf(const PropertyBag& bag, std::uint8_t field) {
    return bag.count(field) ? bag.getDouble(field) : 0.0;
}
// The fallback is static because a reference is returned and must stay valid after the call.
const std::string& textOf(const PropertyBag& bag, std::uint8_t field) {
    static const std::string empty;
    return bag.count(field) ? bag.getString(field) : empty;
}
// Group 0, an unknown group and a top group all give 0, so callers can stop climbing on that one
// value.
int parentOf(int groupId) {
    const RecipeGroup* group = groupId ? World::getInstance()->getRecipeGroup(groupId) : nullptr;
    return group ? intOf(group->m_fields, kPageGroupParent) : 0;
}
/// The group's id, its parent's or its grandparent's is the row's group id.
bool rowMatchesGroup(const std::shared_ptr<Gui::Expand::GroupItem::Frame>& row, int groupId) {
    auto content = row ? std::dynamic_pointer_cast<Craft::List::GroupItem>(row->getHeader()) : nullptr;
    if (!content || !content->getGroup() || groupId == 0) return false;
    const int id = intOf(content->getGroup()->m_fields, kPageGroupId);
    if (id == groupId) return true;
    // With groups 1 > 4 > 9 and groupId 9, the rows of 9, 4 and 1 all match, so a search among the
    // top rows finds 1 and one among its nested rows finds 4.
    const int parent = parentOf(groupId);
    if (parent == 0) return false;
    if (id == parent) return true;
    const int grandparent = parentOf(parent);
    return grandparent != 0 && id == grandparent;
}
std::shared_ptr<Gui::Expand::GroupItem::Frame> findGroupRow(const Gui::Expand::List::Frame& list, int groupId) {
    const int count = list.getGroupRange().second;
    for (int i = 0; i < count; ++i) {
        auto row = list.getGroupAt(i);
        if (rowMatchesGroup(row, groupId)) return row;
    }
    return nullptr;
}
}  // namespace

namespace Craft {

// A null profession is accepted: picture and title are then empty, and both the index and the
// header are skipped.
Page::Page(WindowBase* window, int width, int height, const Prof* prof, std::shared_ptr<IngredientIndex> index)
    : GUIPropertyPage(prof ? textOf(prof->m_fields, kPageProfTabBigPicture) : std::string(),
                      prof ? textOf(prof->m_fields, kPageProfTitle) : std::string(), nullptr),
      m_window(window),
      m_prof(prof),
      m_ingredients(std::move(index)) {
    setSize(width, height);
}

Page::~Page() {
    // The list is shared and may outlive the page, while its observer is this page, so the link is
    // cut here.
    if (m_list) m_list->setObserver(nullptr);
}

void Page::init() {
    GUIPropertyPage::init();
    m_root = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_leftColumn = GUIFrame::create(S(620.f), getInnerHeight());
    m_listHolder = GUIFrame::create(m_leftColumn->getInnerWidth(), getInnerHeight());
    m_list = std::make_shared<Gui::Expand::List::Frame>(this, m_listHolder->getInnerWidth(), 0, false);
    m_list->init();
    // The index is built once per page and not by rebuilds; the window makes new pages when the
    // record tables are stored again.
    buildIndex();
    m_listHolder->addChild(m_list, 0, 0);
    m_listHolder->setLayout(GUIFrame::kLayoutVertical, 0);
    m_listHolder->setLayoutAlign(20);
    m_leftColumn->addChild(m_listHolder, 0, 0);
    m_leftColumn->setLayout(GUIFrame::kLayoutVertical, 0);
    m_leftColumn->setLayoutAlign(20);
    m_separator = GUISeparator::create(kSeparatorImage, 0, true);
    m_info = std::make_shared<Info>();
    m_info->init();
    m_root->addChild(m_leftColumn, 0, 0);
    m_root->addChild(m_separator, 0, 0);
    m_root->addChild(m_info, 0, 0);
    m_root->setLayout(GUIFrame::kLayoutHorizontal, 0);
    m_root->setLayoutAlign(20);
    addChild(m_root, 0, 0);
    setLayout(GUIFrame::kLayoutVertical, 0);
    setLayoutAlign(20);
    // Filled from the outside in, after every child has its parent: what is left for an inner
    // frame depends on the size its parent has just been given.
    Gui::fillRemainingHeight(m_root);
    Gui::fillRemainingHeight(m_leftColumn);
    Gui::fillRemainingHeight(m_listHolder);
    Gui::fillRemainingHeight(m_list);
    Gui::fillRemainingHeight(m_separator);
    Gui::fillRemainingSize(m_info);
}

void Page::buildIndex() {
    World* world = World::getInstance();
    if (!m_prof) return;
    const int profId = intOf(m_prof->m_fields, kPageProfId);
    for (const auto& entry : world->getRecipes()) {
        const Recipe& recipe = entry.second;
        // Titles are stored before the profession check, so the map covers all recipes, which
        // groupMatchesSearch walks without regard to profession.
        m_upperTitles[entry.first] = Utils::toUpper(textOf(recipe.m_fields, kPageRecipeTitle));
        if (intOf(recipe.m_fields, kPageRecipeProfId) != profId) continue;
        const int groupId = intOf(recipe.m_fields, kPageRecipeGroupId);
        m_recipesByGroup[groupId].push_back(&recipe);
        // The group's parent and grandparent take part in the tree even without recipes.
        const RecipeGroup* group = world->getRecipeGroup(groupId);
        const int parent = group ? intOf(group->m_fields, kPageGroupParent) : 0;
        // A parent already in the map brought its own parent along when it was added, so the climb
        // can stop here.
        if (parent == 0 || m_recipesByGroup.count(parent)) continue;
        // The bare subscript creates an empty list. A single recipe in group 9 under 4 under 1
        // thus yields keys 9, 4 and 1, of which only 9 holds a recipe.
        m_recipesByGroup[parent];
        const RecipeGroup* parentRecord = world->getRecipeGroup(parent);
        const int grandparent = parentRecord ? intOf(parentRecord->m_fields, kPageGroupParent) : 0;
        if (grandparent != 0 && !m_recipesByGroup.count(grandparent)) m_recipesByGroup[grandparent];
    }
    for (auto& entry : m_recipesByGroup) {
        // Ids without a group record keep their recipes in the map but get no row in the tree.
        if (const RecipeGroup* group = world->getRecipeGroup(entry.first)) m_groups.push_back(group);
        // Recipes run from the larger order down, groups below from the smaller up. Equal orders
        // have no fixed sequence, since the sort is not stable.
        std::sort(entry.second.begin(), entry.second.end(), [](const Recipe* a, const Recipe* b) {
            return intOf(a->m_fields, kPageRecipeOrder) > intOf(b->m_fields, kPageRecipeOrder);
        });
    }
    std::sort(m_groups.begin(), m_groups.end(), [](const RecipeGroup* a, const RecipeGroup* b) {
        return doubleOf(a->m_fields, kPageGroupOrder) < doubleOf(b->m_fields, kPageGroupOrder);
    });
}

// Null means the group is not in this profession's tree; an empty list means it is there only as
// an ancestor of other groups.
const std::vector<const Recipe*>* Page::recipesOf(int groupId) const {
    auto it = m_recipesByGroup.find(groupId);
    return it == m_recipesByGroup.end() ? nullptr : &it->second;
}

std::optional<int> Page::getSelectedRecipeId() const {
    if (!m_hasSelection) return std::nullopt;
    return m_selectedRecipeId;
}

const std::string& Page::searchText() const {
    static const std::string none;
    return m_window ? m_window->getFilterText() : none;
}

// Without a user both flags hide the recipe, since neither admin rights nor knowledge of it can be
// shown.
bool Page::isRecipeShown(const Recipe& recipe) const {
    UserVO* user = World::getInstance()->getUserVO();
    if (flagOf(recipe.m_fields, kPageRecipeAdmin) && !(user && user->isAdmin())) return false;
    if (flagOf(recipe.m_fields, kPageRecipeHideMissing) &&
        !(user && user->findRecipe(intOf(recipe.m_fields, kPageRecipeId))))
        return false;
    return true;
}

// A plain case-sensitive find is enough because the titles and the window's filter text are both
// upper-cased beforehand. An empty text matches everything.
bool Page::matchesSearch(const Recipe& recipe) const {
    const std::string& text = searchText();
    if (text.empty()) return true;
    auto it = m_upperTitles.find(intOf(recipe.m_fields, kPageRecipeId));
    return it != m_upperTitles.end() && it->second.find(text) != std::string::npos;
}

// A group matches when a recipe with a matching title lies in it or anywhere below it. The search
// starts from the recipes and climbs: for a hit in group 9 under 4 under 1, the ids 9, 4 and 1 are
// compared with the target in turn.
bool Page::groupMatchesSearch(const RecipeGroup& group) const {
    const std::string& text = searchText();
    if (text.empty()) return true;
    World* world = World::getInstance();
    const int target = intOf(group.m_fields, kPageGroupId);
    for (const auto& entry : world->getRecipes()) {
        auto title = m_upperTitles.find(entry.first);
        if (title == m_upperTitles.end() || title->second.find(text) == std::string::npos) continue;
        // Up the groups while the records exist; a cycle in the data ends after as many steps as there are groups.
        int id = intOf(entry.second.m_fields, kPageRecipeGroupId);
        std::size_t steps = world->getRecipeGroups().size() + 1;
        while (id != 0 && steps-- > 0) {
            if (id == target) return true;
            const RecipeGroup* record = world->getRecipeGroup(id);
            if (!record) break;
            id = intOf(record->m_fields, kPageGroupParent);
        }
    }
    return false;
}

bool Page::hasSubGroups(int groupId) const {
    for (const auto& entry : World::getInstance()->getRecipeGroups())
        if (intOf(entry.second.m_fields, kPageGroupParent) == groupId) return true;
    return false;
}

// A top group needs parent 0 and a search match, and then either one recipe the user may see or at
// least one subgroup. The subgroups' recipes are not checked for visibility here.
bool Page::isShownTopGroup(const RecipeGroup& group) const {
    if (intOf(group.m_fields, kPageGroupParent) != 0 || !groupMatchesSearch(group)) return false;
    const int id = intOf(group.m_fields, kPageGroupId);
    if (const auto* recipes = recipesOf(id))
        for (const Recipe* recipe : *recipes)
            if (isRecipeShown(*recipe)) return true;
    return hasSubGroups(id);
}

const std::vector<const RecipeIngredient*>* Page::ingredientsOf(const Recipe& recipe) {
    if (!m_ingredients) return nullptr;
    // The subscript adds an empty list for a recipe without ingredients, so null is returned only
    // when there is no index. Rows keep this pointer; later insertions into the unordered map do
    // not move its values.
    return &(*m_ingredients)[intOf(recipe.m_fields, kPageRecipeId)];
}

// Only rows and details are emptied here. The remembered group and recipe ids are not reset, so
// the next rebuild can restore them.
void Page::clearTree() {
    if (m_list) m_list->clear();
    if (m_info) m_info->setRecipe(nullptr, nullptr, false);
}

void Page::onPageShown() {
    onWindowOpened();
}

void Page::onWindowOpened() {
    // The header is set even when the tree is current, because the pages share the window's one
    // header frame and another page may have filled it.
    updateHeader();
    if (m_dirty) rebuild();
    m_shown = true;
}

void Page::onPageHidden() {
    onWindowClosed();
}

void Page::onWindowClosed() {
    clearTree();
    m_shown = false;
    // The tree has just been emptied, so the page must count as stale or the next opening would
    // show no rows.
    m_dirty = true;
}

void Page::refresh() {
    // Marked before the update, so a hidden page stays stale until it is shown; a shown one clears
    // the mark at the end of its rebuild.
    m_dirty = true;
    update();
}

void Page::update() {
    if (m_shown)
        rebuild();
    else
        m_dirty = true;
}

void Page::rebuild() {
    ++m_rebuilds;
    updateHeader();
    if (m_list) {
        // Old rows go first, then only top groups are added. Restoring the selection expands the
        // path to the remembered recipe, and the details are refreshed after that so they work on
        // the restored choice.
        m_list->clear();
        for (const RecipeGroup* group : m_groups)
            if (isShownTopGroup(*group)) m_list->addGroup(std::make_shared<List::GroupItem>(group));
    }
    restoreSelection();
    if (m_info) m_info->refresh();
    m_dirty = false;
}

// Handles both the page's list and the nested ones, which are given the same observer. Collapsing
// any group forgets the selection and empties the details; expanding one fills it if needed and
// makes it current.
void Page::onGroupToggled(std::shared_ptr<Gui::Expand::GroupItem::Frame> row) {
    if (!row) return;
    if (!row->isExpanded()) {
        if (m_info) m_info->setRecipe(nullptr, nullptr, false);
        m_currentGroupId = 0;
        m_hasSelection = false;
        return;
    }
    auto content = std::dynamic_pointer_cast<List::GroupItem>(row->getHeader());
    if (!content || !content->getGroup()) return;
    const int id = intOf(content->getGroup()->m_fields, kPageGroupId);
    // A row is filled only while it has nothing in it, so collapsing and expanding it again does
    // not add its recipes twice.
    if (row->isEmpty() && row->getItemCount() == 0) {
        for (const Recipe* recipe : m_recipesByGroup[id])
            if (isRecipeShown(*recipe) && matchesSearch(*recipe))
                row->addItem(std::make_shared<List::Item>(recipe, ingredientsOf(*recipe)));
        if (hasSubGroups(id)) {
            auto nested = std::make_shared<Gui::Expand::List::Frame>(this, row->getInnerWidth() - S(42.f), 0, true);
            nested->init();
            for (const RecipeGroup* group : m_groups)
                if (intOf(group->m_fields, kPageGroupParent) == id && groupMatchesSearch(*group))
                    nested->addGroup(std::make_shared<List::GroupItem>(group));
            row->addWidget(nested);
        }
    }
    m_currentGroupId = id;
    if (m_list) m_list->scrollToItem(row);
}

void Page::onItemSelected(std::shared_ptr<Gui::Expand::Item::Frame> item) {
    auto content = item ? std::dynamic_pointer_cast<List::Item>(item->getContent()) : nullptr;
    if (!content || !m_info) return;
    m_info->setRecipe(content->getRecipe(), content->getIngredients(), false);
    // The id is stored instead of the row, since rows are discarded by every rebuild.
    m_selectedRecipeId = intOf(content->getRecipe()->m_fields, kPageRecipeId);
    m_hasSelection = true;
}

// Expands the path to the remembered group from the top row down and then selects the recipe's
// row. It relies on expansion filling the rows through onGroupToggled, and gives up quietly when
// the list is empty or no row matches.
void Page::restoreSelection() {
    if (!m_list || m_list->getGroupRange().second == 0) return;
    // Copied before anything expands, because onGroupToggled overwrites the current group: on the
    // way to 9 under 4 under 1 it becomes 1, then 4, then 9.
    const int groupId = m_currentGroupId;
    const int recipeId = m_hasSelection ? m_selectedRecipeId : 0;
    auto target = findGroupRow(*m_list, groupId);
    if (!target) return;
    m_list->expandGroup(target);
    // Two steps suffice for three levels. The descent goes on only through a row whose single
    // entry is a nested list; otherwise the recipe is looked for in the row reached so far.
    for (int level = 0; level < 2; ++level) {
        if (target->getItemCount() != 1) break;
        auto nested = target->getListAt(0);
        if (!nested) break;
        auto row = findGroupRow(*nested, groupId);
        if (!row) break;
        nested->expandGroup(row);
        target = row;
    }
    // 0 stands for "no recipe selected", so only the group is expanded.
    if (recipeId == 0) return;
    for (int i = 0; i < target->getItemCount(); ++i) {
        auto item = target->getItemAt(i);
        auto content = item ? std::dynamic_pointer_cast<List::Item>(item->getContent()) : nullptr;
        if (!content || intOf(content->getRecipe()->m_fields, kPageRecipeId) != recipeId) continue;
        target->selectItem(item);
        m_list->scrollToItem(item);
        return;
    }
}

// With no rows in the list yet, the ids are just remembered and the next rebuild applies them. An
// unknown recipe leaves the present selection as it was.
void Page::selectRecipe(int recipeId) {
    const Recipe* recipe = World::getInstance()->getRecipe(recipeId);
    if (!recipe) return;
    m_currentGroupId = intOf(recipe->m_fields, kPageRecipeGroupId);
    m_selectedRecipeId = intOf(recipe->m_fields, kPageRecipeId);
    m_hasSelection = true;
    restoreSelection();
}

void Page::selectRecipeByItemTpl(int itemTplId) {
    for (const auto& entry : World::getInstance()->getRecipes())
        if (intOf(entry.second.m_fields, kPageRecipeItemTplId) == itemTplId) {
            selectRecipe(entry.first);
            return;
        }
}

void Page::updateHeader() {
    if (!m_prof) return;
    const int reputationId = intOf(m_prof->m_fields, kPageProfReputationId);
    // Before init there is no left column, so the width that init will give it is used.
    const int width = m_leftColumn ? m_leftColumn->getInnerWidth() : S(620.f);
    m_header = GUIFrame::create(width, S(120.f));
    auto title = GUILabel::create(textOf(m_prof->m_fields, kPageProfTitle), Gui::getLargeBoldFontPath(), 0, 0, false);
    title->setColor(Gui::getStandartTextColor());
    m_rankLabel = GUILabel::create("", Gui::getLargeBoldFontPath(), 0, 0, false);
    m_rankLabel->setColor(Gui::getStandartTextColor());
    const ReputationRank* current = nullptr;
    const ReputationRank* next = nullptr;
    int value = 0;
    // The call fills these through references. If current stays null there is no rank, and the
    // label is hidden with an empty text; otherwise the rank's name appears in brackets after the
    // title.
    Gui::Reputations::getReputationStatus(current, next, value, reputationId);
    m_rankText.clear();
    if (current) {
        m_rankText = " (" + textOf(current->m_fields, 1) + ")";
        m_rankLabel->setText(m_rankText);
        m_rankLabel->setVisible(true);
    } else {
        m_rankLabel->setVisible(false);
    }
    m_titleRow = GUIFrame::create();
    m_titleRow->addChild(title, 0, 0);
    m_titleRow->addChild(m_rankLabel, 0, 0);
    m_titleRow->setLayout(GUIFrame::kLayoutHorizontal, 0);
    m_titleRow->setLayoutAlign(17);
    m_titleRow->setAutoWidth(true);
    m_titleRow->setAutoHeight(true);
    m_titleRow->setPadding(S(30.f), 0, 0, 0);
    m_header->addChild(m_titleRow, 0, 0);
    m_header->addChild(Gui::Reputations::createProgressWidget(reputationId), 0, 0);
    m_header->setLayout(GUIFrame::kLayoutHorizontal, S(20.f));
    m_header->setLayoutAlign(3);
    m_header->setPadding(0, 0, 0, 0);
    // Without a window the header and rank are still built and can be read from the page; they are
    // just not placed anywhere.
    if (!m_window) return;
    auto panel = GUIFrame::create();
    panel->setLayout(GUIFrame::kLayoutHorizontal, 0);
    panel->setLayoutAlign(20);
    panel->setAutoHeight(true);
    panel->addChild(m_header, 0, 0);
    m_window->setHeader(panel, textOf(m_prof->m_fields, kPageProfLink), intOf(m_prof->m_fields, kPageProfCollectionId));
    // Done last because setHeader gives the panel its width, from which the width left for the
    // header follows.
    Gui::fillRemainingWidth(m_header);
}

}  // namespace Craft

}  // namespace Professions
}  // namespace Gui
