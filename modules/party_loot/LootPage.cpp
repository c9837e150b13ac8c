/*
 * Keeps one row for each listed party item. m_rows is what lookups search and m_list is what shows
 * the rows, so additions and removals must touch both. rebuild() starts over from the user's party
 * record, while updateItem() and removeItem() change a single row found by its item id.
 */
#include "modules/party_loot/LootPage.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace PartyLoot {

// Does nothing once the sheet is gone or if it has no caption frame. The old label is removed
// first, so captions do not pile up.
void showSheetCaption(const std::weak_ptr<GUIPropertySheet>& sheet, const std::string& caption) {
    const std::shared_ptr<GUIPropertySheet> owner = sheet.lock();
    if (!owner || !owner->getCaption()) return;
    auto label = GUILabel::create(caption, Gui::getLargeBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    owner->getCaption()->removeAllChildren(true);
    owner->getCaption()->addChild(label);
}

}  // namespace PartyLoot

LootPage::LootPage(const std::string& icon, const std::string& caption, const cocos2d::CCPoint& size)
    : GUIPropertyPage(icon, std::string(), nullptr), m_caption(caption) {
    m_list = GUIListPanel::create(false, false);
    // The list is as high as three rows.
    m_list->setSize(static_cast<int>(size.x) - S(20.f), 3 * S(GUIPartyItem::kRowHeight));
    auto holder = GUIFrame::createAutoSized();
    holder->setLayout(kLayoutVertical, 0);
    holder->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    holder->addChild(m_list);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    setAutoWidth(true);
    setHeight(static_cast<int>(size.y));
    addChild(holder);
}

LootPage::~LootPage() = default;

void LootPage::addItem(const PartyItem& item) {
    int dropMode = 0;
    int count = 0;
    GUIPartyItem::readDistribution(item, dropMode, count);
    // An item with one place {"2": 5} gets a row; {"2": 1, "3": 4} has two places and gets none.
    // An empty map reads as mode 0 and still gets a row, without controls.
    if (item.getPlaceType().getPlaces().size() > 1 || dropMode == GUIPartyItem::kRandomDropMode) return;
    auto row = std::make_shared<GUIPartyItem>(
        item, cocos2d::CCPoint(static_cast<float>(m_list->getWidth()), static_cast<float>(m_list->getHeight())));
    row->init();
    m_rows.push_back(row);
    m_list->addItem(row);
}

void LootPage::rebuild() {
    // Clearing comes before the user check, so a missing user leaves an empty list and not stale
    // rows.
    m_list->clear();
    m_rows.clear();
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return;
    for (const auto& [id, item] : user->getParty().getItems()) addItem(item);
}

// The filter in addItem() applies only to items without a row; an existing row is updated whatever
// its new places are.
void LootPage::updateItem(const PartyItem& item) {
    if (const std::shared_ptr<GUIPartyItem> row = findItem(item.getId()))
        row->applyItem(item);
    else
        addItem(item);
}

std::shared_ptr<GUIPartyItem> LootPage::findItem(const std::string& itemId) const {
    for (const auto& row : m_rows)
        if (row->getItem().getId() == itemId) return row;
    return nullptr;
}

void LootPage::removeItem(const std::string& itemId) {
    // This shared_ptr keeps the row alive after it leaves m_rows, until the list has removed it
    // too. An unknown id changes nothing.
    const std::shared_ptr<GUIPartyItem> row = findItem(itemId);
    if (!row) return;
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
    m_list->removeItem(row, true);
}

void LootPage::onPageShown() {
    PartyLoot::showSheetCaption(m_sheet, m_caption);
    updateDistributionControls();
}

void LootPage::updateDistributionControls() {
    // Other rows are skipped because the call clears a row's controls whatever its mode, which
    // would remove the vote buttons.
    for (const auto& row : m_rows)
        if (row->getDropMode() == GUIPartyItem::kLeaderDropMode) row->updateDistributionControls();
}
