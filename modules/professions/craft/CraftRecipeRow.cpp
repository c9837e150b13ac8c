/*
 * Builds one recipe row: the constructor looks up the product's template from the recipe, fills an
 * item cell with it and titles the row in the colour of the product's quality. The recipe and
 * ingredient list are kept as plain pointers, so both must outlive the row. A resize wraps the
 * title again, reading it from the same record.
 */
#include "modules/professions/craft/CraftRecipeRow.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/HtmlColor.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Professions {
namespace Craft {
namespace List {

namespace {
constexpr PropertyBag::Field kRecipeId = 0;
constexpr PropertyBag::Field kRecipeTitle = 1;
constexpr PropertyBag::Field kRecipeItemTplId = 3;

const char* const kCellBackground = "static/data/gui/icons/notification/iconbg.png";
const char* const kCellOverlay = "static/data/gui/userInfo/item_info_overlay_41_41.png";

int intField(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getInt(field) : 0;
}
std::string titleOf(const Recipe* recipe) {
    return recipe && recipe->m_fields.count(kRecipeTitle) ? recipe->m_fields.getString(kRecipeTitle) : std::string();
}
}  // namespace

Item::Item(const Recipe* recipe, const Ingredients* ingredients) : m_recipe(recipe), m_ingredientList(ingredients) {
    World* world = World::getInstance();
    // Without a recipe or a template the cell keeps its bare background and the title takes the
    // standard colour.
    const ItemTpl* tpl = recipe ? world->getItemTpl(intField(recipe->m_fields, kRecipeItemTplId)) : nullptr;
    m_cell = GUIItemCell::create(kCellBackground, "", kCellOverlay);
    if (tpl) {
        m_cell->setCountVisible(false);
        m_cell->showOverlay(cocos2d::ccColor3B{255, 255, 255});
        m_cell->setRequiredCount(1);
        m_cell->setItemId(intField(tpl->m_fields, ItemTpl::kId), 0.f);
        UserVO* user = world->getUserVO();
        // A known recipe counts as 1 of the 1 required; an unknown one, or no user at all, counts
        // as 0. The overlay is updated after both numbers are set.
        m_cell->setCount(user && user->findRecipe(intField(recipe->m_fields, kRecipeId)) ? 1 : 0);
        m_cell->updateRequiredOverlay();
    }
    m_title = GUILabel::create(titleOf(recipe), Gui::getNormalBoldFontPath(), 0, 0, false);
    const Quality* quality = tpl ? world->getQuality(intField(tpl->m_fields, ItemTpl::kQuality)) : nullptr;
    m_title->setColor(quality ? Utils::colorFromInt(quality->getColor().value) : Gui::getStandartTextColor());
    addChild(m_cell, 0, 0);
    addChild(m_title, 0, 0);
    setPadding(S(30.f), 0, S(30.f), 0);
    setLayout(kLayoutHorizontal, S(20.f));
    setLayoutAlign(6);
}

Item::~Item() = default;

void Item::setSize(int width, int height) {
    // The frame takes its new size first, since the width left for the title depends on it.
    GUIFrame::setSize(width, height);
    if (m_title) m_title->setText(titleOf(m_recipe), Gui::getRemainingWidth(m_title), 0, false);
}

}  // namespace List
}  // namespace Craft
}  // namespace Professions
}  // namespace Gui
