#pragma once
// The content of a recipe row in the crafting page's tree: the product's cell (under a white
// overlay until the recipe is known) and the recipe's title in the product's quality colour.

#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

class GUIItemCell;
class GUILabel;
struct Recipe;
struct RecipeIngredient;

namespace Gui {
namespace Professions {
namespace Craft {
namespace List {

class Item : public GUIFrame {
public:
    using Ingredients = std::vector<const RecipeIngredient*>;

    Item(const Recipe* recipe, const Ingredients* ingredients);
    ~Item() override;
    /// Wraps the title again to the width left beside the cell.
    void setSize(int width, int height) override;
    using GUIFrame::setSize;

    const Recipe* getRecipe() const { return m_recipe; }
    const Ingredients* getIngredients() const { return m_ingredientList; }
    const std::shared_ptr<GUIItemCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }

private:
    const Recipe* m_recipe;
    const Ingredients* m_ingredientList;
    std::shared_ptr<GUIItemCell> m_cell;
    std::shared_ptr<GUILabel> m_title;
};

}  // namespace List
}  // namespace Craft
}  // namespace Professions
}  // namespace Gui
