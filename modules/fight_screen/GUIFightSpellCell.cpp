/*
 * Builds one round spell button and keeps it in step with the fight. setSpell() stores the
 * template id in the node tag and starts loading the icon; when the picture arrives, onEvent()
 * hands over to maskIcon(), which cuts it and makes it visible. refresh() and cast() look the
 * template up again by that tag and take the rest from the fight model, so setSpell() has to come
 * first. refresh() decides whether the icon takes clicks, and a click runs through onWidgetEvent()
 * to cast().
 */
#include "modules/fight_screen/GUIFightSpellCell.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <boost/format.hpp>

#include "core/events/BusEventIds.h"
#include "core/props/FieldValue.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/fight/model/FightModel.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

constexpr PropertyBag::Field kTplPictureSpell = 23;
constexpr PropertyBag::Field kTplSpellGroup = 31;
constexpr PropertyBag::Field kTplSpellManaCost = 32;
constexpr PropertyBag::Field kTplSpellFinishTurn = 67;
constexpr std::uint32_t kGlDstAlpha = 0x0304;
constexpr std::uint32_t kGlZero = 0;
constexpr int kUiClick = 310;

const std::string& largeOutlinedFont() {
    static const std::string path = "static/data/font/large_outlined.fnt";
    return path;
}
const std::string& normalOutlinedFont() {
    static const std::string path = "static/data/font/normal_outlined.fnt";
    return path;
}

/// The template's spell groups (keys) with their cooldowns; null without any.
const AmfLongMap<int>* spellGroups(const ItemTpl& tpl) {
    // Callers take null as "no groups": the price then stays unmultiplied and no lock applies.
    auto it = tpl.m_fields.find(kTplSpellGroup);
    return it == tpl.m_fields.end() ? nullptr : core::fieldCast<AmfLongMap<int>>(&it->second);
}

}  // namespace

// The background gives the cell its size, so it is made and scaled before the parts that are
// placed with getWidth() and getHeight().
GUIFightSpellCell::GUIFightSpellCell() {
    m_background = GUISprite::create(kBackground);
    m_background->setScreenScale(1.2f);
    addChild(m_background, 2.f);
    setSize(m_background->getWidth(), m_background->getHeight());

    m_cooldownLabel = GUILabel::create(std::string(), largeOutlinedFont(), 0, 0, false);
    m_cooldownLabel->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
    m_cooldownLabel->setColor(Gui::getNamedColor("yellow"));
    m_cooldownLabel->setLayoutIgnored(true);
    addChild(m_cooldownLabel, 3.f);

    m_icon = GUISpriteButton::create();
    m_icon->setLayoutIgnored(true);
    // Hidden until maskIcon() has run, so the uncut picture does not show while it loads.
    m_icon->setVisible(false);
    m_icon->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
    m_icon->setTarget(this, 0);
    m_icon->setStateTinting(true);
    addChild(m_icon, 1.f);

    // Outlined on a dark plate: the cell's picture under it may be of any colour.
    m_rankPlate = GUIFigurePlate::create();
    addChild(m_rankPlate, 3.5f);
    m_rankLabel = GUILabel::create(std::string(), normalOutlinedFont(), 0, 0, false);
    m_rankLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_rankLabel->setLayoutIgnored(true);
    m_rankLabel->setPosition(getWidth() - S(28.f), S(28.f), Gui::Units::kCentre);
    addChild(m_rankLabel, 4.f);

    setIgnoreInput(false);
}

GUIFightSpellCell::~GUIFightSpellCell() {
    // getIcon() shares the icon, so it may outlive the cell, while its listener and target are
    // plain pointers to the cell.
    if (m_icon) {
        m_icon->removeListener(GUISprite::kImageChangedEvent, this);
        m_icon->setTarget(nullptr, 0);
    }
}

std::shared_ptr<GUIFightSpellCell> GUIFightSpellCell::create() {
    auto cell = std::make_shared<GUIFightSpellCell>();
    cell->init();
    return cell;
}

void GUIFightSpellCell::setSpell(int tplId, const std::string& title, int rank) {
    setTag(tplId);
    m_spellTitle = title;
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(tplId);
    if (tpl) {
        // Listening starts before load(), so a picture that is delivered during the call is caught
        // too.
        m_icon->addListener(GUISprite::kImageChangedEvent, this);
        m_waitingForIcon = true;
        m_icon->load(tpl->m_fields.getString(kTplPictureSpell), 0.f);
        // Rank 0 shows as an asterisk. The bar leaves the rank at 0 for spells that come from worn
        // items.
        m_rankLabel->setText(rank != 0 ? Utils::intToString(rank) : std::string("*"));
        m_rankLabel->setPosition(getWidth() - S(28.f), S(28.f), Gui::Units::kCentre);
        m_rankPlate->fit(*m_rankLabel);
    }
    // Name and group are set even without a template; the target type then counts as 0 and the
    // icon stays hidden.
    m_icon->setName("fight_spell_" + std::to_string(tplId));
    const int targetType = tpl ? tpl->m_fields.getInt(ItemTplBase::kSpellTargetType) : 0;
    m_icon->setGroup("fight_spell_" + world->getFightConstName("spellTargetType", targetType));
}

void GUIFightSpellCell::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_icon && sender == m_icon.get() && m_waitingForIcon) maskIcon();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIFightSpellCell::maskIcon() {
    // Flag and listener go first, so a change event raised by the new texture below cannot start a
    // second cut.
    m_waitingForIcon = false;
    m_icon->removeListener(GUISprite::kImageChangedEvent, this);
    m_icon->setVisible(true);
    auto mask = GUISprite::create(kMask);
    mask->setScale(1.f);
    m_icon->setScale(1.f);
    m_icon->setFlipY(false);
    // Tinting is off during the merge so that the tint of the current state is not baked into the
    // texture.
    m_icon->setStateTinting(false);
    // With these OpenGL factors the result is source times destination alpha, plus nothing of the
    // destination. Drawn over the mask, the icon keeps its colour where the mask's alpha is 1 and
    // vanishes where it is 0.
    if (auto merged = mergeSprites(mask, m_icon, kGlDstAlpha, kGlZero)) m_icon->setTexture(merged, true);
    m_icon->setStateTinting(true);
    m_icon->setScreenScale(1.f);
    // The offscreen texture is stored upside down.
    m_icon->setFlipY(true);
    m_icon->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
}

void GUIFightSpellCell::setInteractive(bool on) {
    if (m_icon) m_icon->setInteractive(on);
}

void GUIFightSpellCell::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code == kUiClick && m_icon && sender == m_icon.get()) cast();
}

int GUIFightSpellCell::roundedCost(double cost) {
    // Adding a half before the conversion rounds up from .5: 12.5 becomes 13.0 and gives 13, while
    // 12.4 becomes 12.9 and gives 12.
    return Utils::serverInt(cost + 0.5);
}

bool GUIFightSpellCell::updateManaCost(int mana) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(getTag());
    FightModel* fight = FightModel::getInstance();
    if (!tpl || !fight->isInProgress()) return true;
    // The factors of all the spell's groups multiply, and rounding happens once at the end. A base
    // cost of 25 with one factor of 0.5 gives 12.5, shown as 13, so 12 mana is too little.
    double cost = static_cast<double>(tpl->m_fields.getInt(kTplSpellManaCost));
    if (const AmfLongMap<int>* groups = spellGroups(*tpl))
        for (const auto& group : *groups) cost *= fight->getSpellGroupFactor(static_cast<int>(group.first));
    // The price shown is the price the check asks for.
    const int needed = roundedCost(cost);
    const std::string text = localize("Мана") + ": " + Utils::intToString(needed);
    const bool affordable = mana >= needed;
    // Dark enough for the tooltip's light face: "link" blue, else "red".
    const cocos2d::ccColor3B& colour = Gui::getNamedColor(affordable ? "link" : "red");
    // The title goes in as an argument, so a percent sign in it is not read as a format directive.
    setAltText((boost::format("%s\n{sys %s, %s}") % m_spellTitle % text %
                Utils::colorToString(Utils::colorToInt(colour), 2))
                   .str(),
               true);
    return affordable;
}

// Runs again on each model event the bar follows, so it sets both the locked and the unlocked
// look. Without a fighter or template it only turns the icon off and leaves label and tooltip as
// they were.
void GUIFightSpellCell::refresh() {
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> me = fight->getMyUser();
    const ItemTpl* tpl = World::getInstance()->getItemTpl(getTag());
    if (!me || !tpl) {
        setInteractive(false);
        return;
    }
    // The group that is locked longest decides. With cooldowns of 4 and 5 in round 3 the lock
    // round is 5 and the label shows 2; in round 5 the lock is gone. Outside a fight it stays 0.
    int lockRound = 0;
    if (fight->isInProgress())
        if (const AmfLongMap<int>* groups = spellGroups(*tpl))
            for (const auto& group : *groups)
                lockRound = std::max(lockRound, fight->getSpellGroupCooldown(static_cast<int>(group.first)));
    const bool locked = me->getRound() < lockRound;
    if (locked) {
        // Subtracted in 64 bits because the difference of two ints can overflow an int; the label
        // then caps it at INT_MAX.
        const long long left = static_cast<long long>(lockRound) - me->getRound();
        m_cooldownLabel->setText(Utils::intToString(static_cast<int>(std::min<long long>(left, INT_MAX))));
        m_cooldownLabel->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
        m_cooldownLabel->setVisible(true);
    } else {
        m_cooldownLabel->setText(std::string());
        m_cooldownLabel->setVisible(false);
    }
    // Called before the test below, not inside it, so the tooltip's price is renewed for a locked
    // spell too.
    const bool affordable = updateManaCost(me->getMp());
    // The spell already being cast is excluded, and the model's target check comes last, so it is
    // asked only when the cheaper tests have passed. Its final argument is true here and false in
    // cast(), which makes the real request.
    const bool castable = affordable && !locked &&
                          tpl->m_fields.getInt(ItemTplBase::kId) != fight->getCastItemTplId() &&
                          fight->selectSpellTarget(std::string(), tpl, "book", true);
    setInteractive(castable);
}

void GUIFightSpellCell::cast() {
    FightModel* fight = FightModel::getInstance();
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(getTag());
    // The fight may have ended since the last refresh(), so the state is checked again at the
    // click.
    if (!fight->isInProgress() || !tpl) return;
    // Both conditions are needed: a turn-ending spell with another target type sends no turn-over
    // event from here. The event goes out before the cast request.
    if (tpl->m_fields.getInt(ItemTplBase::kSpellTargetType) == world->getFightConst("spellTargetType", "opp") &&
        tpl->m_fields.getBool(kTplSpellFinishTurn))
        fight->dispatch(BusEvent::kFightTurnOver, EventParams());
    // Filed first: the request's own item-status refresh must not make the cell castable again
    // before the server has answered.
    fight->selectSpellTarget(std::string(), tpl, "book", false);
    // The icon stays off until a later refresh() finds the spell castable.
    setInteractive(false);
}
