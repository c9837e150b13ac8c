/*
 * Shows the opponent of the player's own fighter during a fight and keeps the panel in step with
 * that fighter. Fight events decide when it opens and closes, and setTarget() moves the change
 * listener and the effects view from the previous fighter to the new one. The fighter is
 * remembered by id and looked up again at each use, so one that has left the fight's user list is
 * simply not found. refresh() copies its values into the members, from which the health, mana and
 * tooltip helpers draw. Closing runs clear(), which unbinds the fighter and empties the widgets.
 */
#include "modules/main_screen/hud/GUIOppPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/utils/ServerNumbers.h"
#include "core/events/BusEventIds.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "records/BotTpl.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kOppBotTitle = 1;
constexpr PropertyBag::Field kOppBotHideFightLevel = 3;
constexpr PropertyBag::Field kOppBotAvatar = 12;

// Both init() and the destructor walk this list, so an event added here is registered and removed
// together. The fighter's own change event is not in it, because that listener sits on the fighter
// and moves with setTarget().
const int kFightEvents[] = {BusEvent::kFightOpponentSet, BusEvent::kFightOwnFighterInfo,
                            BusEvent::kFightPairsChanged, BusEvent::kFightFinished,
                            BusEvent::kFightStateRead};

/// The top panel's effects frame of the opponent's side; empty without the panel.
std::shared_ptr<GUIBuffFrame> oppEffectsFrame() {
    auto gui = World::getInstance()->getMainGUI();
    auto top = gui ? gui->getTopPanel() : nullptr;
    return top ? top->getFightBuffFrame(false) : nullptr;
}

/// "%s/%s" of the two values shortened: one decimal, none from ten units up, rounded down.
std::string shortPair(int value, int maximum) {
    return formatShortNumber(value, 1, true, false) + "/" + formatShortNumber(maximum, 1, true, false);
}

}  // namespace

GUIOppPanel::GUIOppPanel() : RecordableWindow<GUIFrame>("GUIOppPanel") {}

GUIOppPanel::~GUIOppPanel() {
    // The flag is set at the very end of init(), so a panel that was never initialised has nothing
    // to remove.
    if (!m_listening) return;
    FightModel* fight = FightModel::getInstance();
    for (int id : kFightEvents) fight->removeListener(id, this);
    // The bound fighter holds a listener of its own, apart from those on the fight model, and it
    // must not outlive the panel.
    if (auto fighter = fight->getUsers().findUser(m_targetId))
        fighter->removeListener(BusEvent::kFighterChanged, this);
}

void GUIOppPanel::init() {
    GUIFrame::init();
    // 1
    setName("opp_panel");
    auto back = GUISprite::create("static/data/gui/toppanel/bar_right.png");
    const int width = back->getWidth();
    const int height = back->getHeight();
    setSize(width, height);
    back->setPosition(0, 0, kAlignDefault);
    addChild(back, 0.f);
    // 2
    m_avatarSize = S(144.f);
    // The size is also kept in a member because refresh() and clear() fit the name into the width
    // the avatar leaves.
    const int a = m_avatarSize;
    // 3
    m_nameLabel = GUILabel::create(std::string(), Gui::getNormalBoldFontPath(), width - a, 0, false);
    m_nameLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_nameLabel->setPosition(width - a, S(94.f), kAlignRight | kAlignCenterY);
    addChild(m_nameLabel, 0.f);
    // 4
    m_avatar = GUIAvatarCircle::create(GUISprite::create("static/data/gui/toppanel/avatarCircle.png"),
                                       GUIAvatarCircle::kModeOpponent);
    // The centre lies half an avatar size in from the right edge and from the full height, raised
    // by 2 units. The gauge and the avatar share it so that they stay concentric.
    const int centreX = width - a / 2;
    const int centreY = height - a / 2 + S(2.f);
    m_avatar->setPosition(centreX, centreY, kAlignCenterX | kAlignCenterY);
    // 5
    m_hpGauge = GUIArcBar::create();
    m_hpGauge->setPosition(centreX, centreY, kAlignCenterX | kAlignCenterY);
    addChild(m_hpGauge, 1.f);
    // 6
    auto frame = GUISprite::create("static/data/gui/toppanel/avatarFrame.png");
    frame->setPosition(m_avatar->getWidth() / 2, m_avatar->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    m_avatar->addChild(frame, 2.f);
    m_avatar->setIgnoreInput(false);
    // Clicks on the avatar are sent to this panel, so they end in onWidgetEvent() like clicks on
    // the panel itself.
    m_avatar->setTarget(this, 0);
    addChild(m_avatar, 1.f);
    // 7
    auto ticker = GUISprite::create("static/data/gui/bagbutton/bottom_btn_bag_ticker_red.png");
    // This height is the lower edge of the avatar's square, plus 4 units; the health label uses
    // the same point so that the figures sit on the ticker.
    ticker->setPosition(centreX, height - a + S(4.f), kAlignCenterX | kAlignCenterY);
    addChild(ticker, 3.f);
    // 8
    // Outlined on a dark plate over the red ticker (the gradient's yellow reads at 3.3:1 there).
    m_hpLabel = GUILabel::create(std::string(), Gui::getSmallOutlinedFontPath(), ticker->getWidth(), 1, false);
    m_hpLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_hpLabel->setPosition(centreX, height - a + S(4.f), kAlignCenterX | kAlignCenterY);
    m_hpPlate = GUIFigurePlate::create();
    addChild(m_hpPlate, 3.f);
    addChild(m_hpLabel, 3.f);
    // 9
    auto fill = Tileset::create(0, "static/data/gui/tilesets/toppanel2/fill_mana_right_", 8);
    // The bar is as high as the tileset's top and bottom borders together. Without the tileset the
    // height is 0 and no fill is set.
    const int barHeight = fill ? fill->getTopBorder() + fill->getBottomBorder() : 0;
    // The room left of the avatar, less 15 units at each side. A narrow background could make it
    // negative, so the size below is limited to 0.
    const int barWidth = (width - a - S(15.f)) - S(15.f);
    m_manaBar = GUIProgressBar::create(
        cocos2d::CCSize(static_cast<float>(std::max(barWidth, 0)), static_cast<float>(barHeight)));
    if (fill) m_manaBar->setFill(fill);
    m_manaBar->setPosition(S(51.f), S(44.f), kAlignLeft | kAlignBottom);
    m_manaBar->setTextColor(cocos2d::ccColor3B{255, 255, 0});
    addChild(m_manaBar, 0.f);
    // 10
    m_manaLabel = GUILabel::create(std::string(), Gui::getSmallBoldFontPath(), 0, 0, false);
    // The label is centred from the bar's actual edges, so the bar has to be sized and positioned
    // before this.
    m_manaLabel->setPosition(m_manaBar->getLeft() + m_manaBar->getWidth() / 2,
                             m_manaBar->getBottom() + m_manaBar->getHeight() / 2,
                             kAlignCenterX | kAlignCenterY);
    addChild(m_manaLabel, 4.f);
    // 11
    setIgnoreInput(false);
    // The qualified name picks the widget's click target, not the fighter binding of the same name
    // in this class.
    GUIWidget::setTarget(this, 0);
    FightModel* fight = FightModel::getInstance();
    for (int id : kFightEvents) fight->addListener(id, this);
    m_listening = true;
}

// Safe to call again with the fighter already bound: the old listener is removed before the new
// one is added, so the panel is not registered twice. An empty pointer only unbinds.
void GUIOppPanel::setTarget(const std::shared_ptr<FightUserVO>& fighter) {
    // The effects list is made on first need, and made again as long as it has no frame, since the
    // top panel's frame may not have been there the first time.
    if (fighter && (!m_effects || !m_effects->getFrame()))
        m_effects = GUIEffectsList::create(oppEffectsFrame());
    // The previous fighter must be released while m_targetId still names it; after the id is
    // overwritten it could no longer be found.
    if (auto previous = FightModel::getInstance()->getUsers().findUser(m_targetId)) {
        previous->setEffectsView(nullptr);
        previous->removeListener(BusEvent::kFighterChanged, this);
    }
    m_targetId = 0;
    if (fighter) {
        m_targetId = fighter->getId();
        fighter->setEffectsView(m_effects);
        // The view is attached first, so that this refresh puts the fighter's current effects into
        // it.
        fighter->refreshEffectsViews();
        fighter->addListener(BusEvent::kFighterChanged, this);
    }
    refresh();
}

void GUIOppPanel::refresh() {
    FightModel* fight = FightModel::getInstance();
    // Once the finish is announced, late changes of a fighter no longer alter what is shown.
    if (fight->isFinishAnnounced() || !fight->isInProgress()) return;
    auto fighter = fight->getUsers().findUser(m_targetId);
    if (!fighter) return;
    World* world = World::getInstance();
    // A bot template id of 0 marks a fighter without a bot record. The pointer can also be null
    // when the id has no record, so each use below checks it.
    const BotTpl* botTpl = fighter->getBotTplId() != 0 ? world->getBotTpl(fighter->getBotTplId()) : nullptr;

    // 2: the name.
    if (fighter->hasDragon() != 0 || !fighter->getNick().empty())
        m_targetNick = fighter->getNick();
    else
        m_targetNick = botTpl ? botTpl->m_fields.getString(kOppBotTitle) : std::string();
    // m_targetNick has to be settled before the avatar step, because the tooltip takes the name
    // from it.
    m_nameLabel->setText(m_targetNick, getWidth() - m_avatarSize - S(50.f), 1, true);

    // 3: health and mana.
    m_maxHp = fighter->getMaxHp();
    updateHp();
    // A dead fighter is shown with 0 health whatever its own value says. The update above drew the
    // old health against the new maximum, and the next one replaces that.
    m_hp = fighter->isDead() ? 0 : fighter->getHp();
    updateHp();
    m_maxMana = fighter->getMaxMp();
    updateMana();
    // Negative mana is shown as 0.
    m_mana = std::max(fighter->getMp(), 0);
    updateMana();

    // 4: the badges.
    const int rank = fighter->getRank();
    // The level is withheld only for a bot or an invisible fighter whose bot record carries the
    // flag; the avatar then receives level 0.
    const bool hideLevel =
        (fighter->isBot() || fighter->isInvis()) && botTpl && botTpl->m_fields.getBool(kOppBotHideFightLevel);
    const int level = hideLevel ? 0 : fighter->getLevel();
    const UserLooks looks(fighter->getOutward());
    const int ring = looks.getRebornRingIndex();

    // 5: the avatar.
    if (fighter->isInDragonform()) {
        // Dragon form goes before the bot template, which goes before the fighter's own looks. If
        // the needed record is missing, the avatar keeps its previous picture and tooltip.
        if (const BotTpl* form = world->getBotTpl(fighter->getDragonformBotTplId()))
            setAvatarImage(form->m_fields.getString(kOppBotAvatar), level, rank, ring);
    } else if (fighter->getBotTplId() != 0) {
        if (botTpl) setAvatarImage(botTpl->m_fields.getString(kOppBotAvatar), level, rank, ring);
    } else {
        setAvatarLooks(fighter->getOutward(), level, rank, fighter->getGender(), fighter->getKind());
    }
}

void GUIOppPanel::setAvatarImage(const std::string& path, int level, int rank, int ringIndex) {
    m_avatar->setImage(path, level, rank, ringIndex, false);
    setAvatarTooltip();
}

void GUIOppPanel::setAvatarLooks(const core::Amf& outward, int level, int rank, int gender, int kind) {
    m_avatar->setLooks(UserLooks(outward), level, rank, gender, kind);
    setAvatarTooltip();
}

// Both avatar setters end here, so the tooltip names the fighter whose picture was just set. It
// reads the id and the nick from the members, which must be current by then.
void GUIOppPanel::setAvatarTooltip() {
    m_avatar->setAltParams(
        EventParams{{"type", std::string("fightUser")}, {"persId", m_targetId}, {"nick", m_targetNick}});
    m_avatar->setAltEnabled(true);
}

void GUIOppPanel::updateHp() {
    // Without a maximum there is nothing to divide by, and the label and gauge stay as they were.
    // Callers that want 0 drawn must therefore zero m_hp while m_maxHp is still positive.
    if (m_maxHp <= 0) return;
    m_hpLabel->setText(shortPair(m_hp, m_maxHp));
    // The plate is fitted to the label, so it has to follow each change of the text.
    m_hpPlate->fit(*m_hpLabel);
    // The division is done on integers before the cast, so the gauge moves in whole percents: 1 of
    // 3 gives 33.
    m_hpGauge->value = static_cast<float>(std::int64_t{m_hp} * 100 / m_maxHp);
}

void GUIOppPanel::updateMana() {
    // Unlike health, a missing maximum is drawn here: the label is hidden and the bar emptied,
    // which is how a fighter without mana looks.
    if (m_maxMana < 1) {
        m_manaLabel->setVisible(false);
        m_manaLabel->setText("0/0");
        if (m_manaBar) m_manaBar->setPercent(0, false);
        return;
    }
    m_manaLabel->setVisible(true);
    m_manaLabel->setText(shortPair(m_mana, m_maxMana));
    if (m_manaBar) m_manaBar->setPercent(Utils::clampedInteger<int>(std::int64_t{m_mana} * 100 / m_maxMana), false);
}

void GUIOppPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIFrame::onEvent(eventId, sender, params);
    FightModel* fight = FightModel::getInstance();
    // This event comes from a fighter, not from the fight model, so it must be handled before the
    // sender check below. Changes of a fighter other than the bound one are ignored.
    if (eventId == BusEvent::kFighterChanged) {
        auto target = fight->getUsers().findUser(m_targetId);
        if (target && sender == target.get()) refresh();
        return;
    }
    if (sender != fight) return;
    switch (eventId) {
        // When the fight state is read the pair may already be set, so the panel opens from it
        // without waiting for a separate opponent event.
        case BusEvent::kFightStateRead: {
            auto own = fight->getMyUser();
            if (own && own->getOpponent()) onOpponentChanged(own->getId());
            break;
        }
        case BusEvent::kFightOpponentSet: {
            // The id may come as a plain int or inside the server object under "amf". The pointer
            // form of any_cast gives null for another type instead of throwing, and with neither
            // present the id stays 0.
            int persId = 0;
            auto it = params.find("persId");
            if (const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second)) {
                persId = *value;
            } else {
                auto amfIt = params.find("amf");
                if (const core::Amf* amf =
                        amfIt == params.end() ? nullptr : boost::any_cast<core::Amf>(&amfIt->second))
                    persId = amf->get("persId").toInt();
            }
            onOpponentChanged(persId);
            break;
        }
        case BusEvent::kFightOwnFighterInfo:
            showOpponent();
            break;
        case BusEvent::kFightFinished:
            // The values are zeroed before close(), and m_maxHp of 0 makes updateHp() return at
            // once, so it is updateMana() that redraws here.
            m_mana = 0;
            m_maxHp = 0;
            updateHp();
            updateMana();
            close();
            clearEffectsFrame();
            break;
        // The old pair no longer holds, so the panel closes; a later event that reports the own
        // fighter's opponent opens it again.
        case BusEvent::kFightPairsChanged:
            close();
            if (m_effects) m_effects->clear();
            break;
        default:
            break;
    }
}

// persId names the fighter whose opponent was set, not the opponent. Pairs of other fighters are
// dropped here.
void GUIOppPanel::onOpponentChanged(int persId) {
    auto fighter = FightModel::getInstance()->getUsers().findUser(persId);
    if (fighter && fighter->isMe()) showOpponent();
}

void GUIOppPanel::showOpponent() {
    auto own = FightModel::getInstance()->getMyUser();
    auto opponent = own ? own->getOpponent() : nullptr;
    // Without an opponent the panel is left as it is; closing is up to the finish and pair events.
    if (!opponent) return;
    open();
    setTarget(opponent);
}

void GUIOppPanel::onClose() {
    GUIFrame::onClose();
    clear();
}

void GUIOppPanel::clear() {
    // Unbinding comes first, so that no change of the old fighter can refill the panel while it is
    // being emptied.
    setTarget(std::shared_ptr<FightUserVO>());
    m_nameLabel->setText(std::string(), getWidth() - m_avatarSize - S(50.f), 1, true);
    // Health is zeroed while the maximum still stands, because updateHp() draws nothing at a
    // maximum of 0. From 120 of 300 the gauge goes from 40 to 0 here, and the maximum is dropped
    // afterwards.
    m_hp = 0;
    updateHp();
    m_maxHp = 0;
    updateHp();
    m_mana = 0;
    updateMana();
    // Dropping the maximum is what hides the mana label.
    m_maxMana = 0;
    updateMana();
    clearEffectsFrame();
    m_avatar->setImage(std::string(), 0, 0, 0, false);
    m_avatar->setAltEnabled(false);
    m_targetNick.clear();
    m_targetId = 0;
    if (m_effects) m_effects->clear();
}

void GUIOppPanel::clearEffectsFrame() {
    if (auto frame = oppEffectsFrame()) frame->clear();
}

void GUIOppPanel::onWidgetEvent(GUIWidget* /*sender*/, int /*eventId*/, int code,
                                const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    auto gui = World::getInstance()->getMainGUI();
    if (!gui || !gui->isInFight()) return;
    FightModel* fight = FightModel::getInstance();
    // The opponent is read afresh from the own fighter instead of from m_targetId, so the request
    // follows the pair as it is at the moment of the click.
    auto own = fight->getUsers().findUser(fight->getMyUserId());
    auto opponent = own ? own->getOpponent() : nullptr;
    // The request goes by nick, so bots and fighters without a nick are left out.
    if (!opponent || opponent->getBotTplId() != 0 || opponent->getNick().empty()) return;
    if (UserVO* user = World::getInstance()->getUserVO())
        user->requestUserPubData(opponent->getNick(), false);
}
