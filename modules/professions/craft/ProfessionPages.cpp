#include "modules/professions/craft/ProfessionPages.h"

#include "modules/professions/craft/CraftInfo.h"
#include "world/World.h"

namespace Gui {
namespace Professions {

namespace {
constexpr std::uint8_t kPageProfId = 0;
constexpr std::uint8_t kPageProfTitle = 1;
constexpr std::uint8_t kPageProfLink = 12;
constexpr std::uint8_t kPageProfCollectionId = 13;
constexpr std::uint8_t kPageRecipeId = 0;
constexpr std::uint8_t kPageRecipeItemTplId = 3;
constexpr std::uint8_t kPageRecipeProfId = 6;
}  // namespace

namespace Craft {

Page::Page(WindowBase* window, int width, int height, const Prof* prof, std::shared_ptr<IngredientIndex> index)
    : GUIPropertyPage("", prof ? prof->m_fields.getString(kPageProfTitle) : std::string(), nullptr),
      m_window(window),
      m_prof(prof),
      m_index(std::move(index)) {
    setSize(width, height);
}

void Page::setSize(int width, int height) {
    GUIPropertyPage::setSize(width, height);
    if (m_info) m_info->setSize(getInnerWidth(), getInnerHeight());
}

Page::~Page() = default;

void Page::init() {
    GUIPropertyPage::init();
    m_info = std::make_shared<Info>();
    m_info->init();
    m_info->setSize(getInnerWidth(), getInnerHeight());
    addChild(m_info);
}

void Page::onPageShown() {
    m_onShow = true;
    publishHeader();
    if (m_dirty) rebuild();
}

void Page::onPageHidden() {
    m_onShow = false;
}

void Page::refresh() {
    m_dirty = true;
    update();
}

void Page::update() {
    if (m_onShow)
        rebuild();
    else
        m_dirty = true;
}

void Page::onWindowClosed() {
    m_shown = nullptr;
    m_onShow = false;
    if (m_info) m_info->setRecipe(nullptr, nullptr, false);
}

void Page::onWindowOpened() {
    publishHeader();
    m_onShow = true;
    if (m_dirty) rebuild();
}

void Page::publishHeader() {
    if (!m_window || !m_prof) return;
    m_window->setHeaderTitle(m_prof->m_fields.getString(kPageProfTitle), m_prof->m_fields.getString(kPageProfLink),
                             m_prof->m_fields.getInt(kPageProfCollectionId));
}

void Page::selectRecipe(int recipeId) {
    const Recipe* recipe = World::getInstance()->getRecipe(recipeId);
    if (!recipe) return;
    m_pending = recipe;
    m_highlight = true;
    m_dirty = true;
}

void Page::selectRecipeByItemTpl(int itemTplId) {
    for (const Recipe* recipe : World::getInstance()->findRecipeByItemTpl(itemTplId)) {
        if (recipe->m_fields.getInt(kPageRecipeItemTplId) != itemTplId) continue;
        m_pending = recipe;
        m_highlight = false;
        m_dirty = true;
        return;
    }
}

void Page::rebuild() {
    m_dirty = false;
    ++m_rebuilds;
    if (!m_info || !m_prof) return;
    const Recipe* recipe = m_pending ? m_pending : m_shown;
    if (!recipe) {
        // The profession's first recipe, in id order.
        for (const auto& entry : World::getInstance()->getRecipes())
            if (entry.second.m_fields.getInt(kPageRecipeProfId) == m_prof->m_fields.getInt(kPageProfId)) {
                recipe = &entry.second;
                break;
            }
    }
    const bool highlight = m_pending && m_highlight;
    m_pending = nullptr;
    m_shown = recipe;
    const std::vector<const RecipeIngredient*>* ingredients = nullptr;
    if (recipe && m_index) {
        auto it = m_index->find(recipe->m_fields.getInt(kPageRecipeId));
        static const std::vector<const RecipeIngredient*> none;
        ingredients = it != m_index->end() ? &it->second : &none;
    }
    m_info->setRecipe(recipe, ingredients, highlight);
}

}  // namespace Craft

namespace Farm {

Page::Page(WindowBase* window, std::vector<const Prof*> profs, int width, int height)
    : GUIPropertyPage("", localize("Добывающие профессии"), nullptr), m_window(window), m_profs(std::move(profs)) {
    setSize(width, height);
}

void Page::onPageShown() {
    if (m_window) m_window->setHeaderTitle(localize("Добывающие профессии"), "", 0);
}

}  // namespace Farm

}  // namespace Professions
}  // namespace Gui
