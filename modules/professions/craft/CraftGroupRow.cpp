/*
 * Shows a recipe group's title in one label and keeps it wrapped to the row's inner width. The
 * constructor creates the label and gives it a first text, and every later setSize goes through
 * wrapTitle again, so the line breaks follow the width.
 */
#include "modules/professions/craft/CraftGroupRow.h"

#include "core/names/FontPaths.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"

using Gui::Units::S;

namespace Gui {
namespace Professions {
namespace Craft {
namespace List {

namespace {
constexpr PropertyBag::Field kGroupTitle = 1;
}  // namespace

GroupItem::GroupItem(const RecipeGroup* group) : m_group(group) {
    m_title = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_title->setColor(Gui::getStandartTextColor());
    wrapTitle();
    addChild(m_title, 0, 0);
    setPadding(S(30.f), 0, S(30.f), 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(6);
}

GroupItem::~GroupItem() = default;

void GroupItem::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    wrapTitle();
}

void GroupItem::wrapTitle() {
    // Without a group the label keeps its empty text. A group lacking the title field gets an
    // empty title too.
    if (!m_title || !m_group) return;
    const std::string title = m_group->m_fields.count(kGroupTitle) ? m_group->m_fields.getString(kGroupTitle) : "";
    m_title->setText(title, getInnerWidth(), 0, false);
}

}  // namespace List
}  // namespace Craft
}  // namespace Professions
}  // namespace Gui
