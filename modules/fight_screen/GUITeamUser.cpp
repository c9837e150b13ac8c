/*
 * Shows one fighter as a row with a name line, health and mana bars and, on request, exact health
 * numbers. The row keeps just the fighter's id and looks the fighter up in the fight model
 * whenever it needs data; if none is found, the update is skipped. A full change runs refresh,
 * which passes the result of displayName to setUser and then updates the bars and the highlight,
 * while a smaller change touches the bars alone. In a clickable row an overlay takes the click to
 * selectTarget, and the model's target events come back as a new highlight.
 */
#include "modules/fight_screen/GUITeamUser.h"

#include "core/utils/ServerNumbers.h"
#include "modules/fight_screen/FightScreenParams.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "records/BotTpl.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Each key fits just the record named beside it: 1 is the title in a bot template but the
// invisibility flag in a BaseUser.
constexpr PropertyBag::Field kBotTitle = 1;           // "botTpls" "title"
constexpr PropertyBag::Field kBotHideFightLevel = 3;  // "botTpls" "hideFightLevel"
constexpr PropertyBag::Field kBotLevel = 4;           // "botTpls" "level"
constexpr PropertyBag::Field kBotKind = 30;           // "botTpls" "kind"
constexpr PropertyBag::Field kUserInvis = 1;          // BaseUser "invis"
constexpr PropertyBag::Field kUserNick = 2;           // BaseUser "nick"
constexpr PropertyBag::Field kUserClan = 11;          // BaseUser "clan"

constexpr const char* kNameFont = "static/data/font/small_bold.fnt";

}  // namespace

GUITeamUser::GUITeamUser(int persId, bool clickable, bool showHpText, bool framed, int height)
    : m_clickable(clickable), m_persId(persId) {
    setTag(persId);
    // The fighter must already be in the model here for the row to receive its change events.
    if (auto subject = fighter()) subject->addListener(BusEvent::kFighterChanged, this);
    m_nameLine = GUIChatUser::create(BaseUser(), 0, "static/data/font/normal.fnt", S(820.f), 0);
    // The name line and the bars ignore input, so that clicks are left to the overlay.
    m_nameLine->setIgnoreInput(true);
    if (clickable) {
        m_overlay = GUIWidget::create();
        // The overlay takes no part in the layout, so setRowWidth has to size it by hand.
        m_overlay->setLayoutIgnored(true);
        m_overlay->setTarget(this, 0);
        addChild(m_overlay, -1.f, 0);
        FightModel::getInstance()->addListener(BusEvent::kFightTargetRead, this);
        FightModel::getInstance()->addListener(BusEvent::kFightTargetReplaced, this);
    }
    // Padding wider than the row would give a negative width, so the result stops at 0.
    const int barWidth = std::max(0, getWidth() - getPaddingLeft() - getPaddingRight());
    m_manaBar = GUIProgressBar::createWithTilesets(static_cast<float>(barWidth),
                                                   "static/data/gui/tilesets/fight/progress_back_mana_",
                                                   "static/data/gui/tilesets/fight/progress_fill_mana_", "");
    m_manaBar->setIgnoreInput(true);
    m_healthBar = GUIProgressBar::createWithTilesets(static_cast<float>(barWidth),
                                                     "static/data/gui/tilesets/fight/progress_back_hp_",
                                                     "static/data/gui/tilesets/fight/progress_fill_hp_", "");
    m_healthBar->setIgnoreInput(true);
    if (showHpText) {
        // The text is a placeholder, hidden until updateBars has exact numbers to put in its
        // place.
        m_hpText = GUILabel::create("88/88", kNameFont, 0, 0, false);
        m_hpText->setColor(Gui::getNamedColor("title"));
        m_hpText->setHidden(true);
        addChild(m_hpText, 0.f, 0);
    }
    addChild(m_manaBar, 0.f, 0);
    addChild(m_healthBar, 0.f, 0);
    addChild(m_nameLine, 0.f, 0);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    // A positive height is fixed; zero or less lets the row grow with its content.
    if (height > 0) {
        setAutoHeight(false);
        setHeight(height);
    } else {
        setAutoHeight(true);
    }
    if (framed) {
        setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
        // The indexes matter to updateHighlight: decoration 0 is the normal frame and decoration 1
        // the frame of the current target.
        addDecoration(Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_dark_yellow_", 8));
        addDecoration(Tileset::create(1, "static/data/gui/tilesets/general/frames/panel_yellow_", 8));
        hideDecoration(1);
    }
    // Comes last because it fills the widgets created above.
    refresh();
}

GUITeamUser::~GUITeamUser() {
    // The overlay is shared and may outlive the row, so it must not keep a pointer to it.
    if (m_overlay) m_overlay->setTarget(nullptr, 0);
}

std::shared_ptr<GUITeamUser> GUITeamUser::create(int persId, bool clickable, bool showHpText, bool framed,
                                                 int height) {
    auto line = std::make_shared<GUITeamUser>(persId, clickable, showHpText, framed, height);
    line->init();
    return line;
}

std::shared_ptr<FightUserVO> GUITeamUser::fighter() const {
    return FightModel::getInstance()->getUsers().findUser(m_persId);
}

// Picks the name and level to show, which can differ from the fighter's own. The level pointer may
// be null when the caller wants the name alone.
std::string GUITeamUser::displayName(const FightUserVO& subject, int* level) {
    const UserVO* user = FightScreen::playerModel();
    const BotTpl* tpl = subject.getBotTemplate();
    std::string name;
    int shownLevel = 0;
    // A bot or invisible fighter without a template skips this branch and is named like an
    // ordinary player.
    if ((subject.isBot() || subject.isInvis()) && tpl) {
        // The player's own dragon takes its nick from the player's profile and its level from the
        // dragon's template. If that template is missing, the level stays 0 and the name falls
        // through to the title below.
        if (subject.isMyDragon()) {
            const BotTpl* dragonTpl = user ? user->getDragon().getTemplate() : nullptr;
            if (dragonTpl) {
                name = user->getDragon().getNick();
                if (name.empty()) name = dragonTpl->m_fields.getString(kBotTitle);
                shownLevel = dragonTpl->m_fields.getInt(kBotLevel);
            }
        } else if (subject.isMe()) {
            name = user ? user->getNick() : std::string();
            shownLevel = user ? user->getLevel() : 0;
        } else {
            name = subject.getNick();
            if (name.empty() && subject.hasDragon() == 0) name = tpl->m_fields.getString(kBotTitle);
            // A template can hide the level, which is then reported as 0.
            shownLevel = tpl->m_fields.getBool(kBotHideFightLevel) ? 0 : subject.getLevel();
        }
        // Last resort for any case above that left the name empty, such as the player's own
        // fighter with no user model.
        if (name.empty()) name = tpl->m_fields.getString(kBotTitle);
    } else if (subject.isMe()) {
        // The user model is preferred for the player; the fighter's own data stands in when there
        // is none.
        name = user ? user->getNick() : subject.getNick();
        shownLevel = user ? user->getLevel() : subject.getLevel();
    } else {
        name = subject.getNick();
        shownLevel = subject.getLevel();
    }
    if (level) *level = shownLevel;
    return name;
}

void GUITeamUser::setRowWidth(int width) {
    if (width == m_rowWidth) return;
    m_rowWidth = width;
    // With padding of 8 on both sides, a row of 200 leaves 184 for each bar.
    const int barWidth = std::max(0, width - getPaddingLeft() - getPaddingRight());
    m_healthBar->setWidth(barWidth);
    m_manaBar->setWidth(barWidth);
    if (m_nameLine) refresh();
    // Done after refresh so that the overlay takes the row's size with the new content.
    if (m_overlay) m_overlay->setSize(getWidth(), getHeight());
}

void GUITeamUser::setShowDead(bool showDead) {
    m_showDead = showDead;
    // With no fighter in the model the flag is stored but the visibility stays unchanged.
    if (auto subject = fighter()) setVisible(!subject->isDead() || showDead);
}

void GUITeamUser::refresh() {
    const auto subject = fighter();
    if (!subject) return;
    // Counts just the refreshes that found their fighter.
    ++m_refreshCount;
    int level = 0;
    const std::string name = displayName(*subject, &level);
    setUser(name, level);
    updateBars();
    updateHighlight();
}

// Fills a temporary user record, because the name line is drawn from a BaseUser and not from a
// fighter.
void GUITeamUser::setUser(const std::string& name, int level) {
    const auto subject = fighter();
    if (!subject || !m_nameLine) return;
    BaseUser record;
    record.setId(subject->getId());
    record.setOnline(true);
    record.m_fields[kUserNick] = name;
    record.setLevel(level);
    // A bot takes its kind from its template and gets no rank or clan; a player takes all of these
    // from the fighter.
    const bool bot = subject->isBot() != 0;
    if (bot) {
        if (const BotTpl* tpl = subject->getBotTemplate()) record.setKind(tpl->m_fields.getInt(kBotKind));
    } else {
        record.setRank(subject->getRank());
        record.setRank2(subject->getRank2());
        record.setKind(subject->getKind());
        record.m_fields[kUserClan] = BaseUser::Clan(subject->getClanData());
    }
    record.m_fields[kUserInvis] = subject->isInvis();
    record.setTrend(0);
    GUIChatUser::setup(*m_nameLine, record, bot ? 2 : 3, kNameFont,
                       std::max(0, m_rowWidth - getPaddingLeft() - getPaddingRight()), true);
    // The info icon is kept for visible players; bots and invisible fighters go without it.
    m_nameLine->setShowInfoIcon(!subject->isInvis() && !bot);
}

void GUITeamUser::updateBars() {
    const auto subject = fighter();
    if (!subject) return;
    const bool exact = subject->isTracked();
    // A tracked fighter's percentage is worked out from its real numbers: 45 of 60 gives 75. A
    // maximum of 0 would mean dividing by zero, so it falls back to the reported percentage, as
    // for an untracked fighter. The factor 100.0 keeps the division from being an integer one.
    const int hpPercent = exact && subject->getMaxHp() != 0
                              ? Utils::serverInt(subject->getHp() * 100.0 / subject->getMaxHp())
                              : subject->getHpPercent();
    m_healthBar->setPercent(hpPercent, false);
    const int mpPercent = exact && subject->getMaxMp() != 0
                              ? Utils::serverInt(subject->getMp() * 100.0 / subject->getMaxMp())
                              : subject->getMpPercent();
    m_manaBar->setPercent(mpPercent, false);
    // Overrides the value set above: a dead fighter, or one reported at 0 percent, shows an empty
    // bar whatever its exact numbers say.
    if (subject->isDead() || subject->getHpPercent() == 0) m_healthBar->setPercent(0, false);
    if (m_hpText) {
        m_hpText->setHidden(!exact);
        if (exact) m_hpText->setText(std::to_string(subject->getHp()) + "/" + std::to_string(subject->getMaxHp()));
    }
}

void GUITeamUser::updateHighlight() {
    // Rows that cannot be clicked keep their decorations as the constructor left them.
    if (!m_clickable) return;
    const auto subject = fighter();
    if (!subject) return;
    if (subject->isTarget()) {
        hideDecoration(0);
        showDecoration(1);
    } else {
        showDecoration(0);
        hideDecoration(1);
    }
    updateBars();
}

// An id of 0 names no fighter and is ignored. Otherwise only the row with the named id reacts,
// asking the fighter itself whether it is the target.
void GUITeamUser::onTargetChanged(int persId) {
    if (persId == 0) return;
    const auto subject = fighter();
    if (subject && persId == subject->getId()) updateHighlight();
}

void GUITeamUser::selectTarget() {
    const auto subject = fighter();
    FightModel* fight = FightModel::getInstance();
    // A target can be chosen only while the fight runs, and not if the fighter is unbound.
    if (!subject || !fight->isInProgress() || subject->isUnbound() != 0) return;
    // The request is announced before the model selects the target, so listeners hear of it first.
    fight->dispatch(BusEvent::kFightTargetRequested, EventParams{{"persId", subject->getId()}});
    fight->selectTarget(subject);
}

void GUITeamUser::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFighterChanged && dynamic_cast<FightUserVO*>(sender)) {
        // The presence of the key decides, not its value: even a false "fullChange" causes a full
        // refresh.
        if (params.count("fullChange"))
            refresh();
        else
            updateBars();
    } else if (eventId == BusEvent::kFightTargetReplaced) {
        // The id comes as a plain parameter here and inside the server's data in the other target
        // event. In both cases a missing parameter leaves the row unchanged.
        if (const int* persId = FightScreen::intParam(params, "persId")) onTargetChanged(*persId);
    } else if (eventId == BusEvent::kFightTargetRead) {
        if (const core::Amf* amf = FightScreen::amfParam(params, "amf")) onTargetChanged(amf->get("id").toInt());
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUITeamUser::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    // The overlay is tested first because rows that are not clickable have none, and a null sender
    // would otherwise match it.
    if (code == kUiClicked && m_clickable && m_overlay && sender == m_overlay.get()) selectTarget();
}
