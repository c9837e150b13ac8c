#pragma once
// The content of a recipe group row in the crafting page's tree: the group's title, wrapped to
// the row's inner width.

#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
struct RecipeGroup;

namespace Gui {
namespace Professions {
namespace Craft {
namespace List {

class GroupItem : public GUIFrame {
public:
    explicit GroupItem(const RecipeGroup* group);
    ~GroupItem() override;
    /// Wraps the title again to the new inner width.
    void setSize(int width, int height) override;
    using GUIFrame::setSize;

    const RecipeGroup* getGroup() const { return m_group; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }

private:
    void wrapTitle();

    const RecipeGroup* m_group;
    std::shared_ptr<GUILabel> m_title;
};

}  // namespace List
}  // namespace Craft
}  // namespace Professions
}  // namespace Gui
