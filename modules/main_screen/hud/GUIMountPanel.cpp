/*
 * Builds and drives one bar for either a mount or a dragon, the choice being fixed when the panel
 * is created. A mount panel listens for buff changes and reads the worn mount from the user's
 * buffs, while a dragon panel registers no listener and takes its picture and name from the user's
 * dragon on refresh. Health comes in through the two setters, which keep the current value within
 * the maximum before redrawing the bar. The upgrade sign's pulse runs on one angle shared by the
 * panels and moved on in the per-frame update.
 */
#include "modules/main_screen/hud/GUIMountPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "records/BotTpl.h"
#include "records/MountRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr PropertyBag::Field kBotTitle = 1;

// Returns a reference to the single static angle, so update() can advance it in place and
// setPulseAngle() can overwrite it.
float& pulseAngle() {
    static float angle = 0.f;
    return angle;
}

int mountScaled(float length) {
    return Gui::Units::S(length);
}

}  // namespace

// Only a mount panel registers itself, at the end of init(), so the flag keeps a dragon panel or a
// panel without init() from unregistering.
GUIMountPanel::~GUIMountPanel() {
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kBuffsChanged, this);
}

std::shared_ptr<GUIMountPanel> GUIMountPanel::create(bool dragon) {
    auto panel = std::make_shared<GUIMountPanel>(dragon);
    panel->init();
    return panel;
}

float GUIMountPanel::getPulseAngle() {
    return pulseAngle();
}

void GUIMountPanel::setPulseAngle(float angle) {
    pulseAngle() = angle;
}

// Maps the sine from -1..1 to 0.5..1.0 of full brightness, so the sign dims but never goes black:
// a sine of -1 gives 127, angle 0 gives 191 and a sine of 1 gives 255.
int GUIMountPanel::pulseBrightness(float angle) {
    return static_cast<int>(((std::sin(angle) + 1.f) * 0.25f + 0.5f) * 255.f);
}

void GUIMountPanel::init() {
    GUIFrame::init();
    setName(m_dragon ? "dragon_panel" : "mount_panel");
    auto back = GUISprite::create("static/data/gui/toppanel/mount_bar.png");
    const cocos2d::CCSize backSize = back->getSize();
    const int width = static_cast<int>(backSize.width);
    const int height = static_cast<int>(backSize.height);
    setSize(width, height);
    back->setPosition(0, 0, kAlignDefault);
    addChild(back, 0.f);

    m_icon = GUIDragonAvatar::create(0);
    const int iconWidth = m_icon->getWidth();
    m_icon->setPosition(0, height / 2 - m_icon->getHeight() / 2, kAlignDefault);
    if (auto gui = World::getInstance()->getMainGUI())
        m_icon->setTarget(gui.get(), m_dragon ? GUIPersPanel::kDragonClickId : kMountClickId);
    m_icon->setAltParams(EventParams{{"type", std::string(m_dragon ? "dragonIcon" : "mountIcon")}});
    addChild(m_icon, 3.f);

    m_nameLabel = GUILabel::create("", "static/data/font/small.fnt", 0, 0, false);
    m_nameLabel->setLayoutIgnored(true);
    m_nameLabel->setColor(Gui::getNamedColor("lightYellow"));
    // Half of iconWidth plus width is the middle of the space right of the picture; the name sits
    // above mid-height and the health bar below it.
    m_nameLabel->setPosition(iconWidth / 2 + width / 2 - mountScaled(9.f), height / 2, kAlignCenterX | kAlignBottom);
    addChild(m_nameLabel, 2.f);

    m_hpBar = GUIProgressBar::create(
        cocos2d::CCSize(static_cast<float>(width - iconWidth - mountScaled(12.f)), static_cast<float>(mountScaled(16.f))), "",
        Gui::getSmallBoldFontPath());
    m_hpBar->setFill(Tileset::create(0, "static/data/gui/tilesets/toppanel2/full_mount_health_", 8));
    m_hpBar->setFillColor(Gui::getNamedColor(m_dragon ? "red" : "yellow"));
    m_hpBar->setPosition(iconWidth / 2 + width / 2 - mountScaled(21.f), height / 2 - mountScaled(10.f),
                         kAlignCenterX | kAlignTop);
    addChild(m_hpBar, 2.f);

    if (m_dragon) {
        m_upgradeIcon = GUISprite::create("static/data/gui/icons/tabUpgrade.png");
        m_upgradeIcon->setLayoutIgnored(true);
        m_upgradeIcon->setPosition(iconWidth - mountScaled(3.f), mountScaled(20.f), kAlignRight | kAlignBottom);
        m_icon->addChild(m_upgradeIcon, 4.f);
    }
    // The maximum must come first: both values start at 0, and setHp(100) against a maximum of 0
    // would be cut to 0.
    setMaxHp(100);
    setHp(100);
    refresh();
    if (!m_dragon) {
        Model::getInstance()->addListener(BusEvent::kBuffsChanged, this);
        m_listening = true;
    }
}

void GUIMountPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIFrame::onEvent(eventId, sender, params);
    if (eventId == BusEvent::kBuffsChanged) refresh();
}

void GUIMountPanel::update(float dt) {
    if (m_upgradeIcon && m_upgradeIcon->isVisible()) {
        float& angle = pulseAngle();
        angle += 6.f * dt;
        // The sine repeats after a full turn, so wrapping leaves the brightness unchanged and only
        // keeps the angle small.
        if (angle >= kTwoPi) angle -= kTwoPi;
        const auto shade = static_cast<std::uint8_t>(pulseBrightness(angle));
        m_upgradeIcon->setColor(cocos2d::ccColor3B{shade, shade, shade});
    }
    GUIFrame::update(dt);
}

void GUIMountPanel::refresh() {
    if (m_dragon)
        refreshDragon();
    else
        refreshMount();
}

void GUIMountPanel::refreshDragon() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const BotTpl* tpl = user ? user->getDragon().getTemplate() : nullptr;
    if (!tpl) {
        setVisible(false);
        return;
    }
    setVisible(true);
    m_icon->setDragon(*tpl, 1);
    std::string name = user->getDragon().getNick();
    if (name.empty()) name = tpl->m_fields.getString(kBotTitle);
    m_nameLabel->setText(name, getWidth() - m_icon->getWidth() - mountScaled(12.f), 1, true);
}

void GUIMountPanel::refreshMount() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int tplId = user ? user->getMountIdFromBuffs() : 0;
    // Buff changes that leave the same mount worn stop here, so they do not refill its health bar.
    if (tplId == m_mountTplId) return;
    m_mountTplId = tplId;
    if (tplId == 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const MountTpl* mount = world->getMountTpl(tplId);
    if (!mount) return;
    // The avatar widget takes a bot record, so the mount's picture is wrapped in a temporary one.
    BotTpl record;
    record.m_fields[0] = 1;
    record.m_fields[GUIDragonAvatar::kAvatarField] = mount->getPicture();
    m_icon->setDragon(record, 1);
    m_nameLabel->setText(mount->getTitle(), getWidth() - m_icon->getWidth() - mountScaled(12.f), 1, true);
    // During a fight the bar belongs to the fighter's mount, whose values GUIPersPanel passes in,
    // so it is not refilled here.
    if (!FightModel::getInstance()->isInProgress()) {
        // A mount without the skill keeps the bar it has.
        const int maxHp = Utils::serverInt(mount->getSkillValue("mountMaxHp"));
        if (maxHp > 0) {
            setMaxHp(maxHp);
            setHp(maxHp);
        }
    }
}

void GUIMountPanel::setHp(int hp) {
    m_hp = std::min(hp, m_maxHp);
    m_maxHp = std::max(m_hp, m_maxHp);
    updateBar();
}

// Lowering the maximum cuts the current value, raising it does not refill: 80/100 becomes 50/50
// with a maximum of 50, and 80/200 with 200.
void GUIMountPanel::setMaxHp(int maxHp) {
    m_maxHp = maxHp;
    m_hp = std::min(m_hp, maxHp);
    m_maxHp = std::max(m_hp, m_maxHp);
    updateBar();
}

void GUIMountPanel::updateBar() {
    // A maximum of 0 would divide by zero; the bar then keeps its last fill and caption.
    if (!m_hpBar || m_maxHp == 0) return;
    // The product is taken in 64 bits because an int would overflow above 21474836 health. The
    // division drops the fraction, so 2 of 3 shows 66 percent.
    m_hpBar->setPercent(Utils::clampedInteger<int>(std::int64_t{m_hp} * 100 / m_maxHp), false);
    char caption[32];
    std::snprintf(caption, sizeof(caption), "%i/%i", m_hp, m_maxHp);
    m_hpBar->setText(caption);
}
