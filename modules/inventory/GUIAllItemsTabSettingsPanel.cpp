/*
 * Lets the player choose which item types, qualities and levels the bag tab shows. Opening loads
 * the choice from the user model, merges in the types found in the bag and rebuilds the check
 * boxes. Edits live in the widgets until a save copies them into the members and on to the user
 * model. A close without a save puts the quality and level widgets back from the saved selection
 * and the members. The m_saved flag tells onClose which of the two happened.
 */
#include "modules/inventory/GUIAllItemsTabSettingsPanel.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIFilterLevel.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace allitems {

constexpr PropertyBag::Field kSettingsLevelCap = 16;  // "levelCap"
constexpr PropertyBag::Field kKindSubtype = 2;
constexpr std::uint32_t kArrowAlign = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33
constexpr std::uint32_t kTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;     // 17

bool contains(const std::list<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<int> toVector(const std::list<int>& list) { return std::vector<int>(list.begin(), list.end()); }
std::list<int> toList(const std::vector<int>& vector) { return std::list<int>(vector.begin(), vector.end()); }

/// The item type id of the item through template "kindId", kind, subtype "typeId"; -1 when the
/// template, kind or subtype is missing.
int typeIdOf(const ItemData& item) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(item.getItemTplId());
    if (!tpl) return -1;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
    if (!kind) return -1;
    const ItemSubType* subtype = world->getItemSubType(kind->m_fields.getInt(kKindSubtype));
    return subtype ? subtype->getTypeId() : -1;
}

}  // namespace allitems

using namespace allitems;

const std::string& Gui::getGearIconPath() {
    static const std::string path = "static/data/gui/icons/gear_normal.png";
    return path;
}

// ---- the quality chooser ------------------------------------------------------------------------

GUIBagQualityFiltersFrame::GUIBagQualityFiltersFrame(GUIWidget* owner) : GUIQualityFiltersFrame(owner, false, 0) {
    // The arrow is placed from the frame's width and height, so the layout has to be done first.
    updateLayout();
    if (getArrow()) getArrow()->setPosition(getWidth() / 2, getHeight() - 4, kArrowAlign);
}

GUIBagQualityFiltersFrame::~GUIBagQualityFiltersFrame() = default;

// ---- the panel ----------------------------------------------------------------------------------

GUIAllItemsTabSettingsPanel::GUIAllItemsTabSettingsPanel() {
    m_minLevel = 0;
    m_saved = false;

    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(8.f));
    m_content->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));

    auto title = GUILabel::create(localizeCopy("Отображать во вкладке"), "static/data/font/normal_bold.fnt", 0, 1,
                                  false);
    title->setColor(Gui::getNamedColor("standart"));

    World* world = World::getInstance();
    m_minLevel = 1;
    // Until a user is loaded the range runs from 1 to the world's level cap, or to 0 without a
    // world.
    m_maxLevel = world ? world->getSettings().m_fields.getInt(kSettingsLevelCap) : 0;

    auto filterRow = GUIFrame::createAutoSized();
    filterRow->setLayout(kLayoutHorizontal, S(20.f));
    m_levelFilter = std::make_shared<GUIFilterLevel>(this);
    m_levelFilter->init();
    m_levelFilter->setMinLevel(m_minLevel);
    m_levelFilter->setMaxLevel(m_maxLevel);
    m_qualityButton = std::make_shared<GUIQualityFiltersButton>();
    m_qualityButton->init();
    m_qualityButton->setTarget(this, kQualityButtonId);
    filterRow->addChild(m_levelFilter);
    filterRow->addChild(m_qualityButton);

    m_qualityPopup = std::make_shared<GUIBagQualityFiltersFrame>(this);
    m_qualityPopup->init();
    // The layout skips the popup, which is placed under the quality button each time it is opened.
    m_qualityPopup->setLayoutIgnored(true);
    m_qualityPopup->setRaiseOnActivate(true);
    m_qualityPopup->close();

    m_typeList = GUIListPanel::create(false, false);
    // The list stays empty until onOpen builds the type boxes.
    m_typeList->setSize(0, 0);
    m_typeList->setLayoutAlign(kAlignLeft | kAlignCenterY);  // 6

    auto buttonRow = GUIFrame::createAutoSized();
    buttonRow->setLayout(kLayoutHorizontal, S(20.f));
    buttonRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);  // 3
    m_saveButton = Gui::Default::createLightGreenTextButton(localizeCopy("Сохранить"));
    m_cancelButton = Gui::Default::createLightYellowTextButton(localizeCopy("Отменить"));
    // Both buttons send id 0, so onWidgetEvent tells them apart by the sender's pointer.
    m_saveButton->setTarget(this, 0);
    m_cancelButton->setTarget(this, 0);
    buttonRow->addChild(m_saveButton);
    buttonRow->addChild(m_cancelButton);

    // The vertical layout stacks from the bottom up: buttons, types, filters, title.
    m_content->addChild(buttonRow, 0.f, 0);
    m_content->addChild(m_typeList, 0.f, 0);
    m_content->addChild(filterRow, 0.f, 0);
    m_content->addChild(title, 0.f, 0);
    m_content->addChild(m_qualityPopup, 0.f, 0);
    setContent(m_content);
    updateLayout();
}

GUIAllItemsTabSettingsPanel::~GUIAllItemsTabSettingsPanel() = default;

// More than a getter: the reload also sets the quality chooser and the level filter back to the
// stored values, so edits not yet saved are lost. The reference is to a member that the next load
// overwrites.
const std::list<int>& GUIAllItemsTabSettingsPanel::getShownTypes() {
    loadFromUser();
    return m_shownTypes;
}

// Takes the chooser's current ticks, so while the panel is open the result can include changes not
// yet saved.
const std::list<int>& GUIAllItemsTabSettingsPanel::getQualities() {
    if (m_qualityPopup) m_qualities = m_qualityPopup->copyQualities();
    return m_qualities;
}

bool GUIAllItemsTabSettingsPanel::compareTypeOrder(int a, int b) {
    World* world = World::getInstance();
    const ItemType* first = world->getItemType(a);
    const ItemType* second = world->getItemType(b);
    if (!first || !second) return false;
    return first->getOrder() < second->getOrder();
}

// Updates the member and the button only; the popup's own selection is left to the caller.
void GUIAllItemsTabSettingsPanel::showQualities(const std::list<int>& qualities) {
    m_qualities = qualities;
    m_qualityButton->setQualities(qualities);
}

// Merges the stored choice with the bag. With stored known types {2, 5}, shown {2} and a bag
// holding 2, 5 and 8, type 8 is new and becomes shown: shown {2, 8}, known {2, 5, 8}. Type 5 stays
// hidden because it was known already. Without a user nothing changes.
void GUIAllItemsTabSettingsPanel::loadFromUser() {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return;
    m_knownTypes = toList(user->getBagFilterTypes());
    m_shownTypes = toList(user->getBagFilterTypesOn());
    m_qualities = toList(user->getBagFilterQualities());
    m_minLevel = user->getBagFilterMinLevel();
    m_maxLevel = user->getBagFilterMaxLevel();
    m_qualityButton->setQualities(m_qualities);
    m_qualityPopup->setSelection(m_qualities);
    m_levelFilter->setMinLevel(m_minLevel);
    m_levelFilter->setMaxLevel(m_maxLevel);

    const auto& items = user->getBag().getItems();
    // With an empty bag the stored lists stand as loaded.
    if (items.empty()) return;
    std::list<int> collected;
    for (const auto& entry : items) {
        // Items in a slot other than 0 are worn and do not count as bag contents.
        if (entry.second.getSlot() != 0) continue;
        const int type = typeIdOf(entry.second);
        if (type == -1 || contains(collected, type)) continue;
        collected.push_back(type);
    }
    std::vector<int> sorted(collected.begin(), collected.end());
    // The sort is stable, so types of equal order stay as the bag first gave them.
    std::stable_sort(sorted.begin(), sorted.end(), compareTypeOrder);
    collected.assign(sorted.begin(), sorted.end());

    if (!m_knownTypes.empty()) {
        // Has to run before m_knownTypes is replaced, since the old list is what shows a type to
        // be new.
        for (int type : collected)
            if (!contains(m_knownTypes, type) && !contains(m_shownTypes, type)) m_shownTypes.push_back(type);
        // Types no longer owned drop out. Once that is saved, such a type counts as new when it
        // returns and is shown again, even if it was hidden before.
        m_knownTypes = collected;
    } else {
        // No known types are stored, so there is no earlier choice to respect and all owned types
        // start as shown.
        m_knownTypes = collected;
        m_shownTypes = collected;
    }
}

void GUIAllItemsTabSettingsPanel::rebuildTypeList() {
    if (m_knownTypes.empty()) return;
    m_typeList->clear();
    m_typeBoxes.clear();
    m_typeRows.clear();
    World* world = World::getInstance();

    m_typeColumn = GUIFrame::createAutoSized();
    m_typeColumn->setLayout(kLayoutVertical, 0);
    m_typeColumn->setLayoutAlign(kAlignLeft | kAlignTop);
    std::shared_ptr<GUIFrame> row;
    auto newRow = [] {
        auto frame = GUIFrame::createAutoSized();
        frame->setLayout(kLayoutHorizontal, S(10.f));
        frame->setLayoutAlign(kAlignLeft | kAlignBottom);  // 0x24
        return frame;
    };
    // The boxes are first sized to their own text to find the widest, then all set to that width,
    // so that the two columns line up.
    int widest = 0;
    for (int id : m_knownTypes) {
        const ItemType* type = world->getItemType(id);
        // A type without a record gets no box. It stays in m_knownTypes, but a save drops it from
        // the shown types, which are read from the boxes.
        if (!type) continue;
        auto box = Gui::Default::createYellowCheckBox(localizeCopy(type->getTitle()));
        box->setAutoWidth(true);
        // The tag carries the type id back to collectShownTypes.
        box->setTag(id);
        box->setTarget(this, 0);
        box->setChecked(contains(m_shownTypes, id));
        widest = std::max(widest, box->getWidth());
        m_typeBoxes.push_back(box);
        if (!row) row = newRow();
        row->addChild(box);
        // A row closes at its second box: five types make rows of 2, 2 and 1, the last one added
        // after the loop.
        if (row->getChildren().size() > 1) {
            m_typeRows.push_back(row);
            row = nullptr;
        }
    }
    if (row) m_typeRows.push_back(row);
    for (const auto& box : m_typeBoxes) {
        box->setAutoWidth(false);
        box->setWidth(widest);
    }
    // The vertical layout stacks from the bottom up: the first row goes on top.
    for (auto it = m_typeRows.rbegin(); it != m_typeRows.rend(); ++it) {
        (*it)->updateLayout();
        m_typeColumn->addChild(*it, 0.f, 0);
    }
    m_typeColumn->updateLayout();
    m_typeList->setSize(m_typeColumn->getWidth(), m_typeColumn->getHeight());
    m_typeList->addItem(m_typeColumn);
    m_typeList->fitToContent(true, true);
    const std::shared_ptr<MainGUI> gui = world->getMainGUI();
    // The list may take two thirds of the main screen's height: 768 gives 2 * 768 / 3 = 512.
    // Without a main screen there is no limit.
    const int limit = gui ? 2 * gui->getHeight() / 3 : 0;
    if (gui && m_typeList->getHeight() > limit) m_typeList->setSize(m_typeList->getWidth(), limit);
    // Sizes grow from the inside out: rows, column, list, then the content and at last the panel
    // around it.
    m_content->updateLayout();
    updateLayout();
}

// Rebuilds the list from the ticks in box order, so whatever has no box is left out.
void GUIAllItemsTabSettingsPanel::collectShownTypes() {
    m_shownTypes.clear();
    for (const auto& box : m_typeBoxes)
        if (box->isChecked() && !contains(m_shownTypes, box->getTag())) m_shownTypes.push_back(box->getTag());
}

void GUIAllItemsTabSettingsPanel::onOpen() {
    // Every opening starts as unsaved, so any way of closing except a save undoes the edits.
    m_saved = false;
    GUIFlyPanel::onOpen();
    loadFromUser();
    // Cancel returns to the selection of this opening: saved after the user model's qualities were
    // selected, so that a cancel never shows a selection other than the stored one.
    m_qualityPopup->saveSelection();
    rebuildTypeList();
    // Placed last because rebuildTypeList changes the panel's width and height.
    if (getArrow()) getArrow()->setPosition(getWidth() - S(80.f), getHeight() - S(6.f), kArrowAlign);
}

// Both ways close the quality popup first. Cancel restores the qualities here and leaves the level
// filter to onClose; save gathers the widgets' values into the members before handing them to the
// user model.
void GUIAllItemsTabSettingsPanel::applyAndClose(bool save) {
    m_qualityButton->setSelected(false);
    m_qualityPopup->close();
    if (!save) {
        m_saved = false;
        m_qualityPopup->restoreSelection();
        showQualities(m_qualityPopup->copyQualities());
        close();
        return;
    }
    // Must be set before close(), since onClose rolls the widgets back while it is false.
    m_saved = true;
    collectShownTypes();
    showQualities(m_qualityPopup->copyQualities());
    m_minLevel = m_levelFilter->getMinLevel();
    m_maxLevel = m_levelFilter->getMaxLevel();
    World* world = World::getInstance();
    if (UserVO* user = world ? world->getUserVO() : nullptr)
        user->setBagClientFilter(toVector(m_knownTypes), toVector(m_shownTypes), toVector(m_qualities), m_minLevel,
                                 m_maxLevel);
    // Posted after the user model has the new values, so a listener that reads them gets the saved
    // choice.
    Model::getInstance()->post(BusEvent::kBagFilterSaved, EventParams());
    close();
}

// Covers closing without either button as well. The type boxes need no rollback, because the next
// opening rebuilds them from the user model.
void GUIAllItemsTabSettingsPanel::onClose() {
    m_qualityButton->setSelected(false);
    m_qualityPopup->close();
    if (!m_saved) {
        m_qualityPopup->restoreSelection();
        showQualities(m_qualityPopup->copyQualities());
        // Only a load or a save writes these members after construction, so they still hold the
        // range from before the edits.
        m_levelFilter->setMinLevel(m_minLevel);
        m_levelFilter->setMaxLevel(m_maxLevel);
    }
    GUIFlyPanel::onClose();
}

void GUIAllItemsTabSettingsPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) return;
    if (sender == m_saveButton.get()) return applyAndClose(true);
    if (sender == m_cancelButton.get()) return applyAndClose(false);
    if (eventId == kQualityButtonId && sender == m_qualityButton.get()) {
        // The button's selected state doubles as the popup's open state; a second click closes it.
        m_qualityButton->setSelected(!m_qualityButton->isSelected());
        if (m_qualityButton->isSelected()) {
            // The point lies S(20) below the middle of the button's bottom edge. It goes through
            // world coordinates because the popup is a child of m_content, not of the button, and
            // the popup then hangs from it by its top centre.
            const cocos2d::CCPoint below = m_qualityButton->nodeToWorld(
                cocos2d::CCPoint(static_cast<float>(m_qualityButton->getWidth() / 2), static_cast<float>(-S(20.f))));
            const cocos2d::CCPoint local = m_content->worldToNode(below);
            m_qualityPopup->setPosition(static_cast<int>(local.x), static_cast<int>(local.y), kTopCentre);
            m_qualityPopup->open();
        } else {
            m_qualityPopup->close();
        }
        return;
    }
    if (eventId == GUIQualityFiltersFrame::kChangedId && sender == m_qualityPopup.get()) {
        // The button follows each tick at once; the user model changes only on save.
        showQualities(m_qualityPopup->copyQualities());
        return;
    }
    // The type boxes have this panel as their target, so their clicks arrive here and are handed
    // back to the box to handle.
    if (auto* box = dynamic_cast<Gui::Default::CheckBox*>(sender)) box->onWidgetEvent(box, eventId, code, point);
}
