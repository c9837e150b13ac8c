/*
 * Turns fight events into changes of one side's fighter list, counts and target panel. The
 * constructor builds the children, gives the list the height the others leave and subscribes to
 * the fight model; onEvent() then routes the events to fill(), clear(), updateCounts() or the
 * list. fill() has to run before events about single fighters can match, because it sets the team
 * id they are compared with. Dead-state changes come from the fighters themselves, so fill() and
 * the join event subscribe to them and clear() unsubscribes. Typed search text goes from the field
 * through onWidgetEvent() to the list's filter.
 */
#include "modules/fight_screen/GUIFightTeam.h"

#include <algorithm>

#include <boost/any.hpp>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/FightScreenParams.h"
#include "modules/fight_screen/GUIFightTeamUsers.h"
#include "modules/fight_screen/GUIFightTopControls.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

using FightScreen::intParam;

namespace {

/// The search field: tells its target of every change of its text.
class SearchField : public GUIRichTextEdit {
public:
    using GUIRichTextEdit::GUIRichTextEdit;
    // The posted code carries no text: the column reads the current text back from the field in
    // onWidgetEvent().
    void onTextChanged() override {
        GUIRichTextEdit::onTextChanged();
        postUiEvent(GUIFightTeam::kUiTextChanged, UiEventPoint{});
    }
};

}  // namespace

GUIFightTeam::GUIFightTeam(const std::string& team, int topInset, int bottomExtra, int height)
    : m_team(team), m_bottomExtra(bottomExtra), m_topInset(topInset) {
    GUIFrame::setSize(S(500.f), height);
    addDecoration(Tileset::create(0, "static/data/gui/panels/panel3", 8));
    setLayout(kLayoutVertical, 0);
    // The arguments go left, bottom, right, top. The top value is replaced in onFightState(),
    // which starts from m_topInset again.
    setPadding(S(8.f), S(16.f) + bottomExtra, S(8.f), topInset);
    // The target panel and the search row.
    m_targetPanel = GUIFightTopControls::create(team);
    auto searchRow = GUIFrame::create();
    searchRow->setAutoHeight(true);
    searchRow->setAutoWidth(true);
    searchRow->setLayout(kLayoutHorizontal, 0);
    m_clearButton = GUISpriteButton::create("static/data/gui/fight/obsAvatarCloseBtn.png");
    GUIFightTeam* self = this;
    // The column owns the button and the button owns this action, so a shared pointer captured
    // here would form an ownership cycle. The filter is emptied directly, whether or not setText()
    // reports a change.
    m_clearButton->setAction([self] {
        if (self->m_searchField) self->m_searchField->setText("");
        if (self->m_users) self->m_users->setFilterText("");
    });
    auto background = Tileset::create(0, "static/data/gui/tilesets/general/edit_fields/edit_normal_32h_", 8);
    RichTextStyle style;
    style.m_fontPath = "static/data/font/normal.fnt";
    style.m_color = cocos2d::ccColor3B{0, 0, 0};
    style.m_bold = false;
    const cocos2d::CCSize fieldSize(static_cast<float>(getInnerWidth() - m_clearButton->getWidth()),
                                    static_cast<float>(background ? background->getBordersHeight() : 0));
    auto field = std::make_shared<SearchField>(fieldSize, true, style);
    field->init();
    m_searchField = field;
    m_searchField->addDecoration(background);
    // The field gets a plain pointer to the column, which the destructor takes back.
    m_searchField->setTarget(this, 0);
    m_searchField->setPlaceholder(utf8ToUtf16(localize("Поиск")));
    searchRow->addChild(m_searchField, 0.f, 0);
    searchRow->addChild(m_clearButton, 0.f, 0);
    // The users.
    m_users = GUIFightTeamUsers::create(team);
    // Must come after the target panel and the search field are made, since their heights are
    // subtracted from the list's.
    fitUsers();
    addChild(m_users, 0.f, 0);
    addChild(searchRow, 0.f, 0);
    addChild(m_targetPanel, 0.f, 0);
    // kFighterDeadChanged is not in this list: it is subscribed to on each fighter of the side,
    // not on the model.
    for (int id : {BusEvent::kFightStateRead, BusEvent::kFightFinished, BusEvent::kFighterUnbound,
                   BusEvent::kFightUsersListRead, BusEvent::kFighterAdded, BusEvent::kFighterRemoved,
                   BusEvent::kFightDeadCountChanged})
        FightScreen::fightModel().addListener(id, this);
}

// getSearchField() hands out shared ownership, so the field may outlive the column; without this
// it would post to a destroyed target.
GUIFightTeam::~GUIFightTeam() {
    if (m_searchField) m_searchField->setTarget(nullptr, 0);
}

std::shared_ptr<GUIFightTeam> GUIFightTeam::create(const std::string& team, int topInset, int bottomExtra,
                                                   int height) {
    auto column = std::make_shared<GUIFightTeam>(team, topInset, bottomExtra, height);
    column->init();
    return column;
}

// The list takes what is left: an inner height of 1000 with a target panel of 240 and a field of
// 32 gives 728. When the others need more than there is, the height stops at 0.
void GUIFightTeam::fitUsers() {
    if (!m_users) return;
    const int height = getInnerHeight() - (m_targetPanel ? m_targetPanel->getHeight() : 0) -
                       (m_searchField ? m_searchField->getHeight() : 0);
    m_users->setSize(getInnerWidth(), std::max(0, height));
}

// m_sizing keeps a nested call from resizing the children again, though the nested size itself is
// still applied to the frame. The null checks cover a call made before the constructor has created
// the children.
void GUIFightTeam::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    if (m_sizing) return;
    m_sizing = true;
    if (m_searchField && m_clearButton)
        m_searchField->setWidth(getInnerWidth() - m_clearButton->getWidth());
    if (m_targetPanel) m_targetPanel->setWidth(getInnerWidth());
    fitUsers();
    m_sizing = false;
}

void GUIFightTeam::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
    case BusEvent::kFighterDeadChanged:
        if (intParam(params, "persId")) m_users->invalidate();
        break;
    // The model must still find the fighter when this event arrives, as its team decides whether
    // this column is concerned.
    case BusEvent::kFighterRemoved:
        if (const int* persId = intParam(params, "persId")) {
            const auto fighter = FightScreen::fightModel().getUsers().findUser(*persId);
            if (fighter && fighter->getTeam() == m_teamId) {
                fighter->removeListener(BusEvent::kFighterDeadChanged, this);
                m_users->invalidate();
                updateCounts();
            }
        }
        break;
    case BusEvent::kFightDeadCountChanged:
    case BusEvent::kFighterUnbound:
        updateCounts();
        break;
    case BusEvent::kFighterAdded:
        // Joins outside a running fight are skipped here; whole lists go through fill() instead.
        if (!FightScreen::fightModel().isInProgress()) break;
        if (const int* persId = intParam(params, "persId")) {
            const auto fighter = FightScreen::fightModel().getUsers().findUser(*persId);
            if (fighter && fighter->getTeam() == m_teamId && m_users->addUser(*persId)) {
                // fill() may have subscribed to this fighter already, and a second subscription
                // would be a duplicate.
                if (!fighter->hasListener(BusEvent::kFighterDeadChanged, this))
                    fighter->addListener(BusEvent::kFighterDeadChanged, this);
                updateCounts();
            }
        }
        break;
    case BusEvent::kFightStateRead:
        onFightState();
        break;
    case BusEvent::kFightFinished:
        clear();
        break;
    case BusEvent::kFightUsersListRead:
        clear();
        fill();
        break;
    default:
        break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// The team size includes the dead: a team of 10 with 3 dead is shown as 7 alive and 3 dead. Only
// the label changes; the rows are not marked for a rebuild.
void GUIFightTeam::updateCounts() {
    const FightUsers& users = FightScreen::fightModel().getUsers();
    const int dead = users.getDeadCount(m_teamId);
    const int total = users.getTeamSize(m_teamId);
    m_users->setCounts(total - dead, dead);
}

void GUIFightTeam::clear() {
    m_targetPanel->clear();
    m_users->clear();
    // Goes over both teams without looking at m_teamId, so subscriptions made under an earlier
    // team id are dropped too.
    for (const auto& [id, fighter] : FightScreen::fightModel().getUsers().getAll())
        if (fighter) fighter->removeListener(BusEvent::kFighterDeadChanged, this);
}

// The side is relative to the player: with the player on team 1 against team 2, "my" gives 1 and
// any other name gives 2. Without a player record the id is 0. The listener check matters because
// onFightState() calls this without a clear() before it.
void GUIFightTeam::fill() {
    const auto me = FightScreen::fightModel().getMyUser();
    m_teamId = !me ? 0 : (m_team == "my" ? me->getTeam() : me->getEnemyTeam());
    for (const auto& [id, fighter] : FightScreen::fightModel().getUsers().getAll())
        if (fighter && fighter->getTeam() == m_teamId && !fighter->hasListener(BusEvent::kFighterDeadChanged, this))
            fighter->addListener(BusEvent::kFighterDeadChanged, this);
    m_users->invalidate();
    updateCounts();
}

void GUIFightTeam::onFightState() {
    int top = m_topInset;
    if (m_team == "my") {
        const UserVO* user = World::getInstance() ? World::getInstance()->getUserVO() : nullptr;
        // The mount is tested first, so a user with both a mount and a dragon gets the larger
        // inset. Both add to m_topInset and not to the current padding, so repeated fight states
        // don't accumulate: an inset of 10 at scale 1 gives 70 each time with a mount.
        if (user && user->getMountIdFromBuffs() != 0)
            top = static_cast<int>(scaleToScreen(60.f) + m_topInset);
        else if (user && user->hasDragon())
            top = static_cast<int>(scaleToScreen(20.f) + m_topInset);
    }
    setPadding(getPaddingLeft(), getPaddingBottom(), getPaddingRight(), top);
    // The order counts: fitUsers() needs the new padding, and the show-dead flag must be in the
    // provider before the rebuild that fill() requests.
    m_users->loadShowDead();
    fitUsers();
    fill();
}

void GUIFightTeam::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    if (code == kUiTextChanged && m_searchField && sender == m_searchField.get())
        m_users->setFilterText(utf16ToUtf8(m_searchField->getWideText()));
}
