/*
 * Fills one reusable panel from a clicked bot and runs its attack, kill and info actions. setBot()
 * copies the bot's ids, looks up its template and starts the avatar load; the load's report, or
 * the lack of an avatar, opens the panel. While it is open, update() polls the kill cooldown about
 * once a second and arms the kill button by giving it a target. Clicks arrive in onWidgetEvent(),
 * which tells the buttons apart by event id or by sender. onClose() ends a pending avatar wait, so
 * a late image cannot reopen the panel.
 */
#include "modules/arena/GUIBotPanel.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/arena/AttackBot.h"
#include "modules/location/BotObject2.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "records/BotTpl.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldStaticData.h"

using Gui::Units::S;

namespace {

// Each index is valid only with its own kind of record: the kPanelTpl ones read the bot's
// template, the others a level, the settings, a trend or a url. The same number recurs with
// another meaning, as 12 does for the avatar and for the kill price.
constexpr PropertyBag::Field kPanelTplId = 0;
constexpr PropertyBag::Field kPanelTplTitle = 1;
constexpr PropertyBag::Field kPanelTplLevel = 4;
constexpr PropertyBag::Field kPanelTplStyle = 9;
constexpr PropertyBag::Field kPanelTplAvatar = 12;
constexpr PropertyBag::Field kPanelTplSkills = 19;
constexpr PropertyBag::Field kPanelTplInstantKill = 31;
constexpr PropertyBag::Field kPanelTplInfoLink = 32;
constexpr PropertyBag::Field kBotLevelKillPrice = 12;
constexpr PropertyBag::Field kBotSettingsKillCooldown = 38;
constexpr PropertyBag::Field kBotTrendSpellItems = 7;
constexpr PropertyBag::Field kBotUrlAddress = 3;
constexpr int kBotBankEventId = MainGUI::kOpenBankTag;
// As OpenGL blend factors this pair gives source times destination alpha and drops the destination
// colour, so a destination alpha of 0.5 leaves half of the source and 0 leaves nothing.
constexpr std::uint32_t kBotGlDstAlpha = 0x304;
constexpr std::uint32_t kBotGlZero = 0;

const char* const kBotNormalFrame = "static/data/gui/toppanel/monster_normal.png";
const char* const kBotEliteFrame = "static/data/gui/toppanel/monster_elite.png";
const char* const kBotBossFrame = "static/data/gui/toppanel/monster_boss.png";
const char* const kBotBodyTiles = "static/data/gui/location/monster_back_";
const char* const kBotButtonTiles = "static/data/gui/tilesets/general/buttons/btn_red_blood_";
const char* const kBotInfoIcon = "static/data/gui/location/monster_info.png";
const char* const kBotHpBadge = "static/data/gui/location/monster_hp.png";
const char* const kBotAvatarMask = "static/data/gui/toppanel/avatar_mask.png";
const char* const kBotMonsterLibrary = "library/monsters/";

/// A button frame of the red face, 200 wide and as high as the face's borders.
std::shared_ptr<GUIFrame> botRedButton(std::shared_ptr<Tileset>& face) {
    // The face is also handed back through the reference, because its opacity is changed later
    // without the button. It may be null, which is why the height has a fallback and the callers
    // test the face before use.
    auto button = GUIFrame::create();
    button->setLayout(GUIFrame::kLayoutVertical, 0);
    button->setLayoutAlign(3);
    face = Tileset::create(0, kBotButtonTiles, 8);
    button->setSize(S(200.f), face ? face->getBordersHeight() : S(32.f));
    if (face) button->addDecoration(face);
    return button;
}

}  // namespace

// Builds every widget once; setBot() later changes only texts, visibility, opacity and targets.
// The panel starts invisible.
GUIBotPanel::GUIBotPanel() : RecordableFrame("GUIBotPanel", "GUIBotPanel") {
    setDraggable(false);
    setRaiseOnActivate(true);
    setIgnoreInput(false);
    setPopAnimation(true);
    setVisible(false);

    m_normalFrame = GUISprite::create(kBotNormalFrame);
    m_eliteFrame = GUISprite::create(kBotEliteFrame);
    m_bossFrame = GUISprite::create(kBotBossFrame);
    const int frameWidth = m_normalFrame->getWidth();
    const int frameHeight = m_normalFrame->getHeight();
    m_infoIcon = GUISprite::create(kBotInfoIcon);
    m_hpBadge = GUISprite::create(kBotHpBadge);
    // The icon's centre lies 0.66 of its width inside the frame's right edge. With a frame 200
    // wide and an icon 50 wide that is 200 - 33 = 167, and half the icon brings its reach to 192.
    const int iconX = frameWidth - static_cast<int>(0.66f * m_infoIcon->getWidth());
    // The frame, its icon and badge keep their image size while the lengths scale with the screen:
    // on a small screen the panel widens so that the column (its buttons) starts right of them.
    const int framesReach = std::max({frameWidth, iconX + (m_infoIcon->getWidth() + 1) / 2,
                                      frameWidth / 2 + (m_hpBadge->getWidth() + 1) / 2});
    // The sum is the frames' reach, a gap, the column and the column's right margin. If S() left
    // lengths unchanged, a reach of 200 would give 200 + 10 + 430 + 8 = 648, which beats 600, and
    // the column would start at 648 - 8 - 430 = 210. Changing the column's width or margin below
    // means changing this sum too.
    setSize(std::max(S(600.f), framesReach + S(10.f) + S(430.f) + S(8.f)), frameHeight);

    m_body = GUIFrame::create();
    auto bodyTiles = Tileset::create(0, kBotBodyTiles, 8);
    // The 50 taken off the width is the same 50 the body is shifted by, so its right end meets the
    // panel's right edge.
    m_body->setSize(getWidth() - S(50.f), bodyTiles ? bodyTiles->getBordersHeight() : S(100.f));
    if (bodyTiles) m_body->addDecoration(bodyTiles);
    m_body->setLayoutIgnored(true);
    m_body->setPosition(S(50.f), getHeight() / 2, kAlignLeft | 2);
    addChild(m_body);

    auto column = GUIFrame::create();
    column->setLayout(GUIFrame::kLayoutVertical, S(12.f));
    column->setLayoutAlign(3);
    column->setAutoHeight(true);
    column->setWidth(S(430.f));
    column->setLayoutIgnored(true);
    column->setPosition(m_body->getWidth() - S(8.f), S(10.f), 0x28);

    auto row = GUIFrame::createAutoSized();
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(3);
    m_killButton = botRedButton(m_killFace);
    m_attackButton = botRedButton(m_attackFace);
    auto caption = GUILabel::create(localize("Напасть"), Gui::getSmallGradientFontPath(), 0, 1, false);
    m_attackButton->addChild(caption, 2);
    // The attack button has its target from the start, while the kill button gets none here:
    // checkCooldown() sets it, and its text is made for each bot in setBot().
    m_attackButton->setTarget(this, kAttackEventId);
    // Equal orders keep the adding order: the kill button left of the attack button.
    row->addChild(m_killButton);
    row->addChild(m_attackButton);
    m_killButton->setHidden(true);
    column->addChild(row);

    m_nameLabel = GUILabel::create("", Gui::getNormalFontPath(), column->getWidth(), 1, false);
    m_nameLabel->setColor(Gui::getNamedColor("standart"));
    column->addChild(m_nameLabel);
    m_body->addChild(column);

    // The three rank frames lie on the same spot, and setBot() hides those that do not fit the
    // style.
    for (const auto& frame : {m_normalFrame, m_eliteFrame, m_bossFrame}) {
        frame->setLayoutIgnored(true);
        frame->setPosition(0, 0, kAlignLeft);
        addChild(frame);
    }
    m_eliteFrame->setHidden(true);
    m_bossFrame->setHidden(true);

    m_avatar = std::make_shared<GUILazySprite>();
    m_avatar->init();
    m_avatar->setLayoutIgnored(true);
    m_avatar->setPosition(frameWidth / 2, getHeight() / 2, 1 | 2);
    addChild(m_avatar, 1);

    m_infoIcon->setLayoutIgnored(true);
    // The icon is a plain sprite made clickable: it has to accept input and needs this panel as
    // its target. Its event id is 0, like the kill button's, so the click handler compares
    // senders.
    m_infoIcon->setIgnoreInput(false);
    m_infoIcon->setTarget(this, 0);
    m_infoIcon->setPosition(iconX, getHeight() - m_infoIcon->getHeight() / 2, 1 | 2);
    addChild(m_infoIcon, 3);

    m_hpBadge->setLayoutIgnored(true);
    m_hpBadge->setPosition(frameWidth / 2, S(24.f), 1);
    addChild(m_hpBadge, 3);
    m_hpLabel = GUILabel::create("", "static/data/font/normal_bold.fnt", 0, 1, false);
    m_hpLabel->setColor(cocos2d::ccColor3B{255, 255, 255});
    m_hpLabel->setPosition(S(20.f) + m_hpBadge->getWidth() / 2, m_hpBadge->getHeight() / 2, 1 | 2);
    // The badge is a sprite: its label is drawn as its engine child.
    m_hpBadge->addChild(m_hpLabel, 10);
}

GUIBotPanel::~GUIBotPanel() {
    // The avatar knows the panel as a listener by plain pointer, and a copy of the shared pointer
    // taken through getAvatar() can outlive the panel.
    if (m_avatar) m_avatar->removeListener(GUISprite::kImageChangedEvent, this);
}

const BotTpl* GUIBotPanel::botTpl() const {
    // Looked up anew at each call, so use the result at once and do not store it. Callers must
    // handle null.
    return m_botTplId ? World::getInstance()->getBotTpl(*m_botTplId) : nullptr;
}

void GUIBotPanel::setBot(const std::shared_ptr<BotObject2>& bot, const cocos2d::CCPoint& point) {
    logCall("setBot", arg(bot ? bot->getBotId() : 0) + "," + arg(static_cast<int>(point.x)) + "," +
                          arg(static_cast<int>(point.y)));
    const cocos2d::CCSize screen = MainGUI::screenSize();
    // The scale can be negative, so its absolute value is taken to keep the half width positive.
    const float half = bot ? bot->getClipSize().width * std::fabs(bot->getScaleValue()) / 2.f : 0.f;
    // The panel goes to the side with more room. On a screen 1000 wide, a bot at 700 with a half
    // width of 40 gives x = 660 and right alignment; a bot at 300 gives x = 340 and the opposite
    // one. A point exactly in the middle counts as the left half.
    const bool left = point.x > screen.width / 2.f;
    const bool below = point.y > screen.height / 2.f;
    // The bot's scale comes from the location's description: the edge may lie far off screen.
    const int x = Utils::serverInt(left ? point.x - half : point.x + half);
    const std::uint32_t align = (left ? kAlignRight : 0x4u) | (below ? kAlignTop : 0x20u);
    setPosition(x, Utils::serverInt(point.y), align);

    // Cleared before the early return, so a refused bot does not leave the previous bot's id
    // behind getBotId().
    m_linkId = 0;
    m_botId = 0;
    World* world = World::getInstance();
    if (!bot || bot->getBotTplId() == 0) return;
    // The panel keeps copies of the ids and no pointer to the bot, so later clicks do not depend
    // on the bot object still existing.
    m_fightId = bot->getFightId();
    m_linkId = bot->getLinkId();
    m_botId = bot->getBotId();
    m_areaId = bot->getAreaId();
    m_botTplId = bot->getBotTplId();
    const BotTpl* botTemplate = botTpl();
    // Static, so that the reference below stays valid when the bot has no template.
    static const PropertyBag kEmpty;
    const PropertyBag& tpl = botTemplate ? botTemplate->m_fields : kEmpty;

    // Listener and flag are set before load(), so that a report sent from within the call is not
    // missed.
    m_avatar->addListener(GUISprite::kImageChangedEvent, this);
    m_waitingAvatar = true;
    const std::string& avatar = tpl.getString(kPanelTplAvatar);
    m_avatar->load(avatar, 0.f);
    // A monster without an avatar reports no image: the panel opens without one.
    if (avatar.empty() && m_waitingAvatar) {
        m_avatar->removeListener(GUISprite::kImageChangedEvent, this);
        m_waitingAvatar = false;
        open();
    }

    const std::string& style = tpl.getString(kPanelTplStyle);
    m_normalFrame->setHidden(!style.empty());
    m_eliteFrame->setHidden(style != "elite");
    m_bossFrame->setHidden(style != "boss");

    const AreaLink* link = m_linkId != 0 ? world->getAreaLink(m_linkId) : nullptr;
    // A bot that stands for an area link carries the link's title instead of its template's.
    const std::string name = link ? link->getTitle() : tpl.getString(kPanelTplTitle);
    // The bot's own level only decides whether brackets appear; the number in them is the
    // template's. A template titled Wolf with level 7 reads "Wolf [7]", or just "Wolf" when the
    // bot's level is 0.
    m_nameLabel->setText(bot->getLevel() != 0
                             ? formatString("%s [%ld]", name, static_cast<long>(tpl.getInt(kPanelTplLevel)))
                             : name);

    if (bot->getHideHp() != 0) {
        m_hpLabel->setText("?");
    } else {
        // Stays 0 when the template has no skills field, when the field holds another type or when
        // it has no "maxHp" entry.
        double maxHp = 0;
        auto field = tpl.find(kPanelTplSkills);
        if (field != tpl.end())
            if (const auto* skills = core::fieldCast<AmfMap<double>>(&field->second)) {
                auto it = skills->find("maxHp");
                if (it != skills->end()) maxHp = it->second;
            }
        m_hpLabel->setText(formatShortNumber(maxHp, 1, true, false));
    }
    // A template with its own info link shows no health badge, and with it the label, which is the
    // badge's child.
    m_hpBadge->setVisible(tpl.getString(kPanelTplInfoLink).empty());

    auto gui = world->getMainGUI();
    const int shown = gui ? gui->getCurrentAreaId() : 0;
    // A bot that is a link belongs to the area the link leads from, any other to its own area.
    // When the main screen shows a different area, the attack button is dimmed and takes no input.
    const bool here = (link ? link->getFromId() : m_areaId) == shown;
    m_attackButton->setIgnoreInput(!here);
    if (m_attackFace) m_attackFace->setOpacity(here ? 255 : 140, false);

    // The panel is reused, so the previous bot's price text and armed target must go first; a
    // target left in place would make isKillReady() true before the cooldown is tested.
    m_killButton->removeAllChildren(true);
    m_killButton->setHidden(true);
    m_killButton->setTarget(nullptr, 0);
    const UserVO* user = world->getUserVO();
    const int maxLevel = user ? Utils::serverInt(user->getAttr("instantKillMaxLevel")) : 0;
    // Both the template's flag and the level limit must allow the kill. With a limit of 10 a level
    // 10 monster qualifies and a level 11 one does not; without a user the limit is 0.
    m_canInstantKill = tpl.getBool(kPanelTplInstantKill) && tpl.getInt(kPanelTplLevel) <= maxLevel;
    if (m_canInstantKill) {
        auto text = GUICustomRichTextView::create(static_cast<float>(m_killButton->getInnerWidth() - S(20.f)), 0.f);
        text->setAutoHeight(true);
        RichTextStyle textStyle;
        textStyle.setFont(Gui::getSmallGradientFontPath());
        textStyle.m_hAlign = 2;
        text->pushStyle(textStyle);
        text->setText(formatString(localize("Убить за") + " {MONEY %1%}", killPrice()));
        m_killButton->addChild(text);
        // Shown dimmed and still without a target: checkCooldown() brightens and arms it.
        if (m_killFace) m_killFace->setOpacity(140, false);
        m_killButton->setHidden(false);
        m_checkTimer = 0.0;  // the first tick tests the cooldown
    }
    // Comes last, after the texts and the hidden flags that the layout depends on.
    updateLayout();
}

int GUIBotPanel::killPrice() const {
    // The price depends on the monster's level alone, through the level table; a missing template
    // or level record gives 0.
    if (!botTpl()) return 0;
    const Level* level = World::getInstance()->getLevel(botTpl()->m_fields.getInt(kPanelTplLevel));
    return level ? level->m_fields.getInt(kBotLevelKillPrice) : 0;
}

bool GUIBotPanel::isKillReady() const {
    // There is no separate ready flag: the button's target is the state, set by checkCooldown()
    // and cleared by setBot().
    return m_canInstantKill && m_killButton->getTarget() == this;
}

int GUIBotPanel::getAttackFaceOpacity() const {
    // -1 marks a face that could not be created, as real opacities start at 0.
    return m_attackFace ? m_attackFace->getOpacity() : -1;
}

int GUIBotPanel::getKillFaceOpacity() const {
    return m_killFace ? m_killFace->getOpacity() : -1;
}

void GUIBotPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The waiting flag restricts this to the load started by setBot(); other image changes of the
    // avatar go straight to the base class.
    if (eventId == GUISprite::kImageChangedEvent && sender == m_avatar.get() && m_waitingAvatar) {
        m_avatar->removeListener(GUISprite::kImageChangedEvent, this);
        m_waitingAvatar = false;
        // A failed load skips only the masking. The panel opens either way, so a missing picture
        // does not block the attack.
        if (getParam<bool>(params, "success", false)) {
            auto mask = GUISprite::create(kBotAvatarMask);
            mask->setScale(1.f);
            m_avatar->setScale(1.5f);
            // Without a merged texture the avatar keeps its unmasked image.
            if (auto merged = mergeSprites(mask, m_avatar, kBotGlDstAlpha, kBotGlZero)) m_avatar->setTexture(merged, true);
            m_avatar->setScreenScale(0.7f);
        }
        open();
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUIBotPanel::checkCooldown() {
    const UserVO* user = World::getInstance()->getUserVO();
    const double last = user ? user->getInstantKillTime() : 0.0;
    const int cooldown = World::getInstance()->getSettings().m_fields.getInt(kBotSettingsKillCooldown);
    // A last time of 0 means no kill is recorded, so the button is ready at once. Otherwise two
    // seconds are added to the cooldown: a kill at 1000 with a cooldown of 60 is ready from server
    // time 1062 on, while at 1061 one second remains. The subtraction is done in long long, so two
    // int values far apart cannot overflow it.
    const bool ready = last == 0.0 || static_cast<long long>(Utils::serverInt(cooldown + last + 2)) -
                                              Utils::serverInt(getServerTime()) <= 0;
    if (!ready) return;
    // Running this again on a ready button sets the same target and opacity, so the repeated
    // polling needs no stop condition.
    m_killButton->setTarget(this, 0);
    if (m_killFace) m_killFace->setOpacity(255, false);
}

void GUIBotPanel::update(float dt) {
    if (isOpen() && m_canInstantKill) {
        m_checkTimer -= dt;
        // The timer is reset to a full second rather than increased by one, so a long frame causes
        // one test and no burst of catch-up tests.
        if (m_checkTimer <= 0.0) {
            m_checkTimer = 1.0;
            checkCooldown();
        }
    }
    RecordableFrame::update(dt);
}

void GUIBotPanel::instantKill() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    // The template is checked here because it is looked up by id and may be gone by the time of
    // the click.
    if (!user || !botTpl()) return;
    const int price = killPrice();
    // A user with exactly the price may buy. With less, no command is sent and the panel stays
    // open behind the alert.
    if (user->getMoney() < price) {
        if (!gui) return;
        std::list<GUIAlertButtonWithTag> buttons;
        // Both callbacks are empty; the bank button differs from the closing one by the tag it
        // carries.
        buttons.emplace_back(std::function<void()>(), localize("Пополнить счёт"), "Green", kBotBankEventId);
        buttons.emplace_back(std::function<void()>(), localize("Закрыть"), "Red", 0);
        gui->showAlert(localize("Убить монстра"),
                       localize("Недостаточно денег для убийства монстра. Воспользуйтесь банком для пополнения "
                                "своего счета."),
                       buttons, false, true, nullptr);
        return;
    }
    // The command first: a refused one plays nothing, starts no cooldown and keeps the panel.
    if (ScriptClient::instantKill(botTpl()->m_fields.getInt(kPanelTplId)) < 0) return;
    const Trend* trend = world->getTrend(user->getTrend());
    // An unknown trend falls back to the first one in the table, so the effect can still be shown.
    if (!trend && !world->getTrends().empty()) trend = &world->getTrends().begin()->second;
    if (trend) {
        const auto& spells = trend->m_fields.getIntMap<AmfLongMap<int>>(kBotTrendSpellItems);
        if (!spells.empty()) {
            const int r = Utils::randomInt(0, static_cast<int>(spells.size()) - 1);
            // The drawn number is used as a key of the map, not as a position. A number without an
            // entry posts no effect, and the kill goes on.
            auto it = spells.find(r);
            if (it != spells.end())
                Model::getInstance()->post(BusEvent::kSpellOnBot,
                                           {{"botId", m_botId}, {"areaId", m_areaId}, {"spellItemTplId", it->second}});
        }
    }
    // Starts the cooldown that checkCooldown() measures for the next monster too, as the time is
    // stored with the user and not with the bot.
    user->setInstantKillTime(getServerTime());
    close();
}

void GUIBotPanel::openInfoPage() {
    if (!botTpl()) return;
    World* world = World::getInstance();
    const PropertyBag& tpl = botTpl()->m_fields;
    // The library address is the fallback and stays when the url table has no matching entry.
    std::string url = kBotMonsterLibrary;
    const std::string& infoLink = tpl.getString(kPanelTplInfoLink);
    if (!infoLink.empty()) {
        if (const Url* entry = world->getUrl(infoLink)) url = entry->m_fields.getString(kBotUrlAddress);
    } else if (const Url* entry = world->getUrl("botInfo")) {
        const std::string& pattern = entry->m_fields.getString(kBotUrlAddress);
        // The pattern is used only if it has a place for the id: "page/%s" with template id 7
        // becomes "page/7", and a pattern without "%s" leaves the library address.
        if (pattern.find("%s") != std::string::npos)
            url = formatString(pattern, std::to_string(tpl.getInt(kPanelTplId)));
    }
    MainGUI::openUrl(world->getMainGUI(), localize("Монстры"), url, true, true);
}

void GUIBotPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Events other than clicks belong to the base class; clicks end here.
    if (code != kUiClicked) return RecordableFrame::onWidgetEvent(sender, eventId, code, point);
    if (eventId == kAttackEventId) {
        attackBotWithHealthCheck(m_fightId, m_botId, m_linkId);
    } else if (sender && sender == m_killButton.get()) {
        instantKill();
    } else if (sender && sender == m_infoIcon.get()) {
        openInfoPage();
    }
}

void GUIBotPanel::onClose() {
    if (auto gui = World::getInstance()->getMainGUI()) gui->deselectMapObjects();
    RecordableFrame::onClose();
    m_killButton->removeAllChildren(true);
    m_killButton->setHidden(true);
    // The listener goes while a load is still pending, otherwise its report would open the panel
    // the player has just closed.
    if (m_waitingAvatar) m_avatar->removeListener(GUISprite::kImageChangedEvent, this);
    m_waitingAvatar = false;
    m_avatar->load("", 0.f);
}

void GUIBotPanel::applyPopFrame(float progress) {
    // Both ends of the animation are left alone. In between, size and opacity grow together: a
    // progress of 0.5 gives half scale and opacity 127.
    if (progress <= 0.f || progress >= 1.f || !m_snapshot) return;
    m_snapshot->setScale(progress);
    if (auto sprite = m_snapshot->getSprite()) sprite->setOpacity(static_cast<unsigned char>(255.f * progress));
}
