/*
 * Fills the dress room's list from the look table and keeps the cells' check marks in step with
 * the edited looks. Looks are sorted, filtered and grouped into pages of cells, and two colour
 * pickers are added behind them. A click travels from a cell to the list, which moves the mark,
 * changes the edited looks and posts a bus event; a reset event goes the other way, from the
 * edited looks back to the marks. Cells know their look only by tag, so both directions go through
 * World's table. Cells and list register themselves on the bus as raw pointers and have to leave
 * it before they die.
 */
#include "modules/spellbook/dressroom/GUILooksList.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/spellbook/dressroom/GUIColorPicker.h"
#include "records/AmfContainers.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

namespace LookListField {
// Positions inside a look's m_fields. The compiler cannot check them against the record, so a
// wrong number would silently read another field.
constexpr PropertyBag::Field kId = 0, kPicture = 2, kGroupId = 4, kGender = 5, kCost = 6, kMoneyType = 7,
                             kOrder = 9;
}
constexpr PropertyBag::Field kTintListColor = 1;  // "skinTints" "color"
constexpr PropertyBag::Field kTintListOrder = 2;  // "skinTints" "order"

const char* const kCellPanel = "static/data/gui/panels/panel_light_yellow";
const char* const kCellCheck = "static/data/gui/greenCheckCircle.png";
const char* const kCellNormalFont = "static/data/font/normal.fnt";
const char* const kCellBoldFont = "static/data/font/normal_bold.fnt";

// Ascending "order", then ascending id: looks 13 (order 2), 12 (order 2) and 11 (order 1) come out
// as 11, 12, 13.
bool compareLooks(const Look& a, const Look& b) {
    const int oa = a.m_fields.getInt(LookListField::kOrder), ob = b.m_fields.getInt(LookListField::kOrder);
    if (oa != ob) return oa < ob;
    return a.m_fields.getInt(LookListField::kId) < b.m_fields.getInt(LookListField::kId);
}

// Tints of equal order compare as equal here, so their sequence depends on the caller using a
// stable sort.
bool compareSkinTints(const SkinTint& a, const SkinTint& b) {
    return a.m_fields.getDouble(kTintListOrder) < b.m_fields.getDouble(kTintListOrder);
}

std::shared_ptr<GUILabel> cellLabel(const std::string& text, const char* font, const char* colour) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

}  // namespace

// A reference into the player's own data, not a copy: what one part of the dress room changes, the
// others see at once.
UserLooks& DressRoom::editedLooks() { return World::getInstance()->getUserVO()->getPreviewLooks(); }

std::list<int> collectSkinTintColors() {
    std::vector<SkinTint> tints;
    for (const auto& entry : World::getInstance()->getSkinTints()) tints.push_back(entry.second);
    // Stable, to keep the table's sequence among equals: ids 1, 2, 3 with orders 2, 1, 2 give 2,
    // 1, 3.
    std::stable_sort(tints.begin(), tints.end(), compareSkinTints);
    std::list<int> colors;
    for (const SkinTint& tint : tints) colors.push_back(static_cast<int>(tint.m_fields.getColor(kTintListColor).value));
    return colors;
}

// ---------------------------------------------------------------------------------------------

GUIDressRoomCell::GUIDressRoomCell(int width, const Look& look) : GUIFrame(width, S(160.f)) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(6);
    setPadding(S(16.f), 0, S(16.f), 0);
    // The tag is the cell's only link to its look; no pointer to the record is kept, so
    // syncCurrent and the list look it up by this id.
    setTag(look.m_fields.getInt(LookListField::kId));
    // Has to be the first decoration: setSelected and setPressed fetch it as number 0. Without a
    // panel they simply skip the recolouring.
    if (auto panel = Tileset::create(0, kCellPanel, 8)) addDecoration(panel);

    addChild(GUILazySprite::create(look.m_fields.getString(LookListField::kPicture), 0.f), 0.f, 0);

    auto info = GUIFrame::create(getInnerWidth() - S(140.f), getInnerHeight());
    info->setLayout(kLayoutVertical, S(8.f));
    info->setLayoutAlign(0x14);
    info->setPadding(S(8.f), S(8.f), 0, S(8.f));
    m_currentLabel = cellLabel(localize(std::string("текущий")), kCellNormalFont, "red");
    info->addChild(m_currentLabel, 0.f, 0);
    const int cost = look.m_fields.getInt(LookListField::kCost);
    // A cost of 0 means free and shows no money figure at all.
    if (cost != 0) {
        auto money = GUIMoney::create(false, false, nullptr);
        // Only the "real" type is tested for; a look of whatever other type is priced in game
        // money.
        if (look.m_fields.getInt(LookListField::kMoneyType) ==
            World::getInstance()->getEnumValue("moneyType", "real"))
            money->setReal(cost);
        else
            money->setMoney(cost, true);
        // On its dark plate: the figures' light colours do not read on the cell's light face.
        money->addPlate();
        info->addChild(money, 0.f, 0);
    } else {
        info->addChild(cellLabel(localize(std::string("бесплатно")), kCellBoldFont, "green"), 0.f, 0);
    }
    info->addChild(cellLabel(localize(std::string("Стоимость")) + ":", kCellBoldFont, "title"), 0.f, 0);
    addChild(info, 0.f, 0);

    m_check = GUISprite::create(kCellCheck);
    m_check->setVisible(false);
    // Kept out of the horizontal layout, so that it takes no room beside the picture and keeps the
    // place set below at the right edge.
    m_check->setLayoutIgnored(true);
    addChild(m_check, 0.f, 0);
    m_check->setPosition(width - S(16.f), getHeight() / 2, kAlignRight | kAlignCenterY);

    syncCurrent();
    // The bus gets a plain pointer, which the destructor takes back.
    Model::getInstance()->addListener(BusEvent::kLooksChanged, this);
}

GUIDressRoomCell::~GUIDressRoomCell() { Model::getInstance()->removeListener(BusEvent::kLooksChanged, this); }

// Asks the looks the player really wears, not the edited ones, so trying a look on does not move
// this label.
void GUIDressRoomCell::syncCurrent() {
    m_currentLabel->setVisible(World::getInstance()->getUserVO()->getLooks().hasLook(getTag()));
}

void GUIDressRoomCell::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kLooksChanged) syncCurrent();
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIDressRoomCell::setSelected(bool on) {
    GUIWidget::setSelected(on);
    // Reads the state back from the base class instead of trusting the argument.
    m_check->setVisible(isSelected());
    if (auto panel = std::dynamic_pointer_cast<Tileset>(getDecoration(0))) panel->setOpacity(isSelected() ? 255 : 128, false);
}

void GUIDressRoomCell::setPressed(bool on) {
    GUIWidget::setPressed(on);
    // Pressing changes the colour and selection the opacity, so neither undoes the other. 192 of
    // 255 is about three quarters of the brightness.
    if (auto panel = std::dynamic_pointer_cast<Tileset>(getDecoration(0)))
        panel->setColor(isPressed() ? cocos2d::ccColor3B{192, 192, 192} : cocos2d::ccColor3B{255, 255, 255});
}

// ---------------------------------------------------------------------------------------------

GUILooksList::GUILooksList(int width, int height) : GUIFrame(width, height) {
    // At least one column, since build() divides by this number. If S(400) is 400, a width of 1000
    // gives 2 columns and a width of 300 gives 0, raised to 1.
    m_columns = std::max(1, width / std::max(1, S(400.f)));
}

GUILooksList::~GUILooksList() { Model::getInstance()->removeListener(BusEvent::kLooksReset, this); }

// May be called again: the old cells, pages, pickers and the bus registration go first, so a
// rebuild neither doubles the pages nor listens twice.
void GUILooksList::build() {
    m_groupIds.clear();
    m_cells.clear();
    removeAllChildren(true);
    m_hairColorPicker.reset();
    m_skinTintPicker.reset();
    Model::getInstance()->removeListener(BusEvent::kLooksReset, this);

    World* world = World::getInstance();
    std::vector<Look> looks;
    for (const auto& entry : world->getLooks()) looks.push_back(entry.second);
    std::stable_sort(looks.begin(), looks.end(), compareLooks);
    const int gender = world->getUserVO()->getGender();
    // Points into the vector above, which must not grow or be sorted again while these groups are
    // in use. Pages follow ascending group id; inside a group the sorted sequence stays.
    std::map<int, std::vector<const Look*>> groups;
    for (const Look& look : looks) {
        // Both filters come before the group is touched, so a group with no look left gets no
        // entry and no page.
        if (look.m_fields.getInt(LookListField::kGender) != gender) continue;
        if (look.m_fields.getString(LookListField::kPicture).empty()) continue;
        groups[look.m_fields.getInt(LookListField::kGroupId)].push_back(&look);
    }

    for (const auto& [groupId, members] : groups) {
        m_groupIds.push_back(groupId);
        auto page = GUIListPanel::create(false, false);
        page->setSize(getInnerWidth(), getInnerHeight());
        page->setTag(groupId);
        addChild(page, 0.f, 0);
        std::shared_ptr<GUIFrame> row;
        int inRow = 0;
        for (const Look* look : members) {
            // A row is opened only when a look needs it, so none stays empty: five looks in two
            // columns make rows of 2, 2 and 1.
            if (!row) {
                row = GUIFrame::create(page->getItemWidth(), 0);
                row->setAutoHeight(true);
                row->setLayout(kLayoutHorizontal, 0);
                row->setLayoutAlign(0x24);
                page->addItem(row);
                inRow = 0;
            }
            auto cell = std::make_shared<GUIDressRoomCell>(row->getInnerWidth() / m_columns, *look);
            cell->init();
            // Routes the cell's clicks to onWidgetEvent under the id it checks for.
            cell->setTarget(this, kCellEventId);
            m_cells.push_back(cell);
            row->addChild(cell, 0.f, 0);
            if (++inRow == m_columns) row.reset();
        }
    }

    // No "colors" entry is given, so this picker shows its built-in palette.
    EventParams hair;
    hair["eventId"] = BusEvent::kHairColorChosen;
    hair["columns"] = 12;
    m_hairColorPicker = std::make_shared<GUIColorPicker>(getInnerWidth(), getInnerHeight(), hair);
    m_hairColorPicker->init();
    m_hairColorPicker->setTag(kHairPageTag);
    addChild(m_hairColorPicker, 0.f, 0);

    EventParams skin;
    skin["eventId"] = BusEvent::kSkinTintChosen;
    skin["colors"] = collectSkinTintColors();
    skin["columns"] = 10;
    m_skinTintPicker = std::make_shared<GUIColorPicker>(getInnerWidth(), getInnerHeight(), skin);
    m_skinTintPicker->init();
    m_skinTintPicker->setTag(kSkinPageTag);
    addChild(m_skinTintPicker, 0.f, 0);

    // Needs the finished cells, as it marks them from the edited looks.
    syncSelection();
    Model::getInstance()->addListener(BusEvent::kLooksReset, this);
}

void GUILooksList::selectInGroup(const Look& look) {
    World* world = World::getInstance();
    const int group = look.m_fields.getInt(LookListField::kGroupId);
    const int id = look.m_fields.getInt(LookListField::kId);
    for (const auto& cell : m_cells) {
        const Look* own = world->getLook(cell->getTag());
        // Cells of other groups are left as they are. Choosing look 12 of group 1 turns 11 and 13
        // off and 12 on, while 21 of group 2 keeps its mark.
        if (own && own->m_fields.getInt(LookListField::kGroupId) == group) cell->setSelected(cell->getTag() == id);
    }
}

void GUILooksList::syncSelection() {
    World* world = World::getInstance();
    // Ids the table does not know are skipped. A group with no edited look is not visited, so its
    // marks stay unchanged.
    for (int id : DressRoom::editedLooks().getLookIds())
        if (const Look* look = world->getLook(id)) selectInGroup(*look);
}

// Moves the marks only; the edited looks are changed by the click handler.
void GUILooksList::selectLook(int lookId) {
    if (const Look* look = World::getInstance()->getLook(lookId)) selectInGroup(*look);
}

void GUILooksList::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kLooksReset) syncSelection();
    GUIWidget::onEvent(eventId, sender, params);
}

void GUILooksList::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (!sender || eventId != kCellEventId || code != kUiClicked) return;
    const int id = sender->getTag();
    selectLook(id);
    // Done before the post, so that whoever handles the event reads the new choice from the edited
    // looks; the event itself carries no look id.
    if (const Look* look = World::getInstance()->getLook(id)) DressRoom::editedLooks().putOn(*look);
    Model::getInstance()->post(BusEvent::kLookChosen, EventParams());
}
