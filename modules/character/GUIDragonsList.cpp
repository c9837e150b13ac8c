/*
 * Builds a two-column list of dragon kinds and keeps track of which avatar is chosen. The list
 * groups the matching bot templates by element and gender and makes one item per element; the
 * selection itself lives in the avatars' selected flags, which the list reads back on demand. A
 * click on an avatar goes to its item, which updates its own pair and then reports itself to the
 * owner. Until selectByTag is called, a timer in update can move a hint through those same flags.
 */
#include "modules/character/GUIDragonsList.h"

#include <algorithm>

#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/character/GUIDragonAvatar.h"
#include "records/Settings.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kListBotTitle = 1, kListBotLevel = 4, kListBotGender = 14, kListBotDmgType = 20,
                             kListBotGroupId = 25;
constexpr PropertyBag::Field kListSetGroupId = 0;  // "dragonSettings" "groupId"
const char* const kItemTileset = "static/data/gui/tilesets/general/buttons/btn_yellow_gradient2_";
constexpr int kIdleOpacity = 64;

std::shared_ptr<GUIDragonAvatar> makeAvatar(const BotTpl& record, GUIWidget* item) {
    auto avatar = GUIDragonAvatar::create(1);
    avatar->setDragon(record, 0);
    // The tag carries the record's field 0, and selectTemplate and getSelectedBotTplId treat it as
    // the template id.
    avatar->setTag(record.m_fields.getInt(0));
    avatar->setIgnoreInput(false);
    avatar->setTarget(item, 0);
    return avatar;
}

}  // namespace

// ---- GUIDragonItem -----------------------------------------------------------------------------

GUIDragonItem::GUIDragonItem(const std::map<int, const BotTpl*>& templates, int width, GUIWidget* target) {
    // The background: faint until the item is selected; as high as its top and bottom borders.
    m_background = Tileset::create(0, kItemTileset, 8);
    int height = S(56.f);
    if (m_background) {
        m_background->setOpacity(kIdleOpacity, false);
        height = m_background->getTopBorder() + m_background->getBottomBorder();
        addDecoration(m_background);
    }
    setSize(width, height);
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(6);
    setPadding(S(8.f), 0, S(16.f), 0);
    setIgnoreInput(false);
    setTarget(target, kItemEventId);
    // The width left for the title: each avatar takes its own width plus one gap. With an inner
    // width of 300, two avatars of 60 and a gap of 8, the title gets 300 - 68 - 68 = 164.
    int left = getInnerWidth();
    const auto female = templates.find(kGenderFemale);
    const auto male = templates.find(kGenderMale);
    // Left to right: female avatar, male avatar, title.
    if (female != templates.end() && female->second) {
        m_female = makeAvatar(*female->second, this);
        left -= m_female->getWidth() + S(8.f);
        addChild(m_female, 0.f);
    }
    if (male != templates.end() && male->second) {
        m_male = makeAvatar(*male->second, this);
        left -= m_male->getWidth() + S(8.f);
        addChild(m_male, 0.f);
    }
    // The gender-1 title, else the other's.
    const BotTpl* titled = male != templates.end() && male->second ? male->second
                           : female != templates.end()              ? female->second
                                                                    : nullptr;
    m_caption = GUILabel::create(titled ? titled->m_fields.getString(kListBotTitle) : std::string(),
                                 "static/data/font/normal_bold.fnt", std::max(0, left), 0, false);
    m_caption->setColor(Gui::getNamedColor("title"));
    addChild(m_caption, 0.f);
    updateLayout();
}

GUIDragonItem::~GUIDragonItem() = default;

void GUIDragonItem::setSelected(bool on) {
    GUIFrame::setSelected(on);
    if (m_background) m_background->setOpacity(on ? 255 : kIdleOpacity, false);
    if (on) {
        // An avatar that is already chosen is kept, so selecting the item after a click on its
        // male does not jump back to the female. Only an item with no choice falls back to the
        // female, or to the male when it has no female.
        const bool any = (m_female && m_female->isSelected()) || (m_male && m_male->isSelected());
        if (!any) {
            if (m_female)
                m_female->setSelected(true);
            else if (m_male)
                m_male->setSelected(true);
        }
        return;
    }
    for (const auto& avatar : {m_female, m_male})
        if (avatar) avatar->setSelected(false);
}

void GUIDragonItem::setPressed(bool on) {
    GUIFrame::setPressed(on);
    if (m_background) {
        // The shade follows isPressed() after the base call, not the argument, so it shows the
        // state the base class settled on.
        const unsigned char shade = isPressed() ? 192 : 255;
        m_background->setColor(cocos2d::ccColor3B{shade, shade, shade});
    }
}

bool GUIDragonItem::selectTemplate(int botTplId) {
    const bool female = m_female && m_female->getTag() == botTplId;
    const bool male = m_male && m_male->getTag() == botTplId;
    // A template from another item changes nothing here, so the current choice survives a failed
    // call.
    if (!female && !male) return false;
    if (m_female) m_female->setSelected(female);
    if (m_male) m_male->setSelected(male);
    return true;
}

void GUIDragonItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender && (sender == m_female.get() || sender == m_male.get())) {
        // The clicked avatar becomes the item's choice; the owner hears of the item.
        selectTemplate(sender->getTag());
        if (GUIWidget* target = getTarget()) target->onWidgetEvent(this, kItemEventId, code, point);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- GUIDragonsList ----------------------------------------------------------------------------

GUIDragonsList::GUIDragonsList(int rankLevel, int width, GUIWidget* owner) {
    World* world = World::getInstance();
    const PropertyBag& settings = world->getDragonSettings().m_fields;
    const int group = settings.count(kListSetGroupId) ? settings.getInt(kListSetGroupId) : 0;
    // (element, gender) -> the template, a later id replacing an earlier one.
    std::map<int, std::map<int, const BotTpl*>> kinds;
    for (const auto& entry : world->getBotTpls()) {
        const PropertyBag& f = entry.second.m_fields;
        if (f.getInt(kListBotGroupId) != group || f.getInt(kListBotLevel) != rankLevel) continue;
        // Every gender value other than male is filed under female, so each kind has at most two
        // entries.
        const int gender = f.getInt(kListBotGender) == GUIDragonItem::kGenderMale ? GUIDragonItem::kGenderMale
                                                                                   : GUIDragonItem::kGenderFemale;
        kinds[f.getInt(kListBotDmgType)][gender] = &entry.second;
    }
    setPadding(0, 0, 0, S(10.f));
    setLayout(kLayoutVertical, S(6.f));
    setSize(width, 0);
    setAutoHeight(true);
    std::shared_ptr<GUIFrame> row;
    int rank = 0;
    // The map is ordered by element number, so the items appear in ascending order of "dmgType".
    for (const auto& [kind, templates] : kinds) {
        auto item = std::make_shared<GUIDragonItem>(templates, getInnerWidth() / 2 - 4, owner);
        item->setTag(kind);
        // Testing row first keeps back() from being called on an empty m_rows. Five kinds give
        // rows of 2, 2 and 1.
        if (!row || m_rows.back().size() == 2) {
            row = GUIFrame::create(getInnerWidth(), 0);
            row->setAutoHeight(true);
            row->setLayout(kLayoutJustified, 0);
            addChild(row, 0.f, rank++);  // top to bottom in the order made
            m_rows.emplace_back();
        }
        row->addChild(item, 0.f);
        row->updateLayout();
        m_rows.back().push_back(item);
    }
    updateLayout();
    // The hint's position starts in the last row; with no kinds this is -1, which stepHint never
    // uses because it returns on an empty list.
    m_hintRow = static_cast<int>(m_rows.size()) - 1;
    m_hintColumn = 0;
}

GUIDragonsList::~GUIDragonsList() = default;

int GUIDragonsList::getSelectedBotTplId() const {
    for (const auto& row : m_rows)
        for (const auto& item : row)
            for (const auto& avatar : {item->getMale(), item->getFemale()})
                if (avatar && avatar->isSelected()) return avatar->getTag();
    return 0;
}

void GUIDragonsList::selectByTag(int kind) {
    m_hintAllowed = false;
    // Items of other kinds are deselected, which also clears their avatars; this leaves
    // getSelectedBotTplId with only the chosen kind's avatar to find.
    for (const auto& row : m_rows)
        for (const auto& item : row) item->setSelected(item->getTag() == kind);
}

void GUIDragonsList::highlight(int row, int column, bool male) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 ||
        column >= static_cast<int>(m_rows[row].size()))
        return;
    const auto& item = m_rows[row][column];
    // A kind of one gender shows its one avatar.
    if (item->getMale()) item->getMale()->setSelected(male || !item->getFemale());
    if (item->getFemale()) item->getFemale()->setSelected(!male || !item->getMale());
}

// Moves the hint on by one avatar, reading from the selected flags whether the current item's
// female has been shown. Within an item it goes from female to male, then to the next column, then
// to the row above, wrapping from the top row to the last. With rows of 2 and 1 items and the
// female at (1,0) lit, the next steps are male (1,0), female (0,0), male (0,0), female (0,1), male
// (0,1) and female (1,0) again.
void GUIDragonsList::stepHint() {
    if (m_rows.empty()) return;
    if (m_hintRow < 0 || m_hintRow >= static_cast<int>(m_rows.size())) m_hintRow = static_cast<int>(m_rows.size()) - 1;
    const auto& row = m_rows[m_hintRow];
    if (m_hintColumn >= static_cast<int>(row.size())) m_hintColumn = 0;
    const auto& item = row[m_hintColumn];
    if (item->getFemale() && item->getFemale()->isSelected() && item->getMale()) {
        item->getMale()->setSelected(true);
        item->getFemale()->setSelected(false);
        return;
    }
    // Both avatars are cleared before the position moves; otherwise the item left behind would
    // keep its light and getSelectedBotTplId could return it.
    for (const auto& avatar : {item->getFemale(), item->getMale()})
        if (avatar) avatar->setSelected(false);
    if (m_hintColumn < static_cast<int>(row.size()) - 1) {
        ++m_hintColumn;
    } else {
        m_hintColumn = 0;
        m_hintRow = m_hintRow == 0 ? static_cast<int>(m_rows.size()) - 1 : m_hintRow - 1;
    }
    // Asking for the female still lights the male in an item that has only a male, so no stop of
    // the walk is blank.
    highlight(m_hintRow, m_hintColumn, false);
}

void GUIDragonsList::setHintRunning(bool running) { m_hintRunning = running; }

void GUIDragonsList::update(float dt) {
    // The timer counts down only while the hint is both allowed and running, so a pause keeps the
    // remaining time. It is reset to the full half second instead of carrying the overshoot, so a
    // long frame makes one step, not several.
    if (m_hintAllowed && m_hintRunning) {
        m_hintTimer -= dt;
        if (m_hintTimer < 0.f) {
            m_hintTimer = 0.5f;
            stepHint();
        }
    }
    GUIFrame::update(dt);
}
