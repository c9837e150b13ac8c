#include "modules/main_screen/hud/GUIPersPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "records/BotTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBotAvatar = 12;
constexpr PropertyBag::Field kFashionAvatar = 5;
constexpr PropertyBag::Field kSettingsInvisBotTplId = 10;

int persScaled(float length) {
    return Gui::Units::S(length);
}

}  // namespace

GUIPersPanel::~GUIPersPanel() {
    if (!m_listening) return;
    Model* model = Model::getInstance();
    model->removeListener(BusEvent::kUserInfoApplied, this);
    model->removeListener(BusEvent::kDragonChanged, this);
    FightModel::getInstance()->removeListener(BusEvent::kFightFinished, this);
}

void GUIPersPanel::init() {
    GUIFrame::init();
    setName("my_panel");
    auto back = GUISprite::create("static/data/gui/toppanel/bar_left.png");
    const cocos2d::CCSize backSize = back->getSize();
    const int width = static_cast<int>(backSize.width);
    const int height = static_cast<int>(backSize.height);
    setSize(width, height);
    back->setPosition(0, 0, kAlignDefault);
    addChild(back, 0.f);
    m_avatarSize = persScaled(144.f);
    const int a = m_avatarSize;

    m_nameLabel =
        GUILabel::create(m_shownName, Gui::getNormalBoldFontPath(), width - a - persScaled(15.f), 1, false);
    m_nameLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_nameLabel->setPosition(a, height / 2 + persScaled(4.f), kAlignDefault);
    addChild(m_nameLabel, 1.f);

    m_avatar = GUIAvatarCircle::create(GUISprite::create("static/data/gui/toppanel/avatarCircle.png"),
                                       GUIAvatarCircle::kModePlayer);
    if (auto gui = World::getInstance()->getMainGUI()) m_avatar->setTarget(gui.get(), kAvatarClickId);
    m_avatar->setName("button_bag");
    m_avatar->setAltParams(EventParams{{"type", std::string("userIcon")}});
    const int centreX = a / 2;
    const int centreY = height - a / 2 + persScaled(2.f);
    m_avatar->setPosition(centreX, centreY, kAlignCenterX | kAlignCenterY);

    m_disc = GUIArcBar::create();
    m_disc->setPosition(centreX, centreY, kAlignCenterX | kAlignCenterY);
    m_disc->value = 100.f;
    addChild(m_disc, 1.f);
    addChild(m_avatar, 2.f);

    m_hpBar = GUIProgressBar::createWithTilesets(static_cast<float>(width - a + persScaled(44.f)),
                                                 "static/data/gui/tilesets/toppanel2/back_health_left_",
                                                 "static/data/gui/tilesets/toppanel2/fill_health_left_",
                                                 Gui::getSmallBoldFontPath());
    m_hpBar->setTextColor(cocos2d::ccColor3B{255, 255, 255});
    m_hpBar->setPosition(a - persScaled(14.f), persScaled(86.f), kAlignLeft | kAlignTop);
    addChild(m_hpBar, 3.f);

    m_mountPanel = GUIMountPanel::create(false);
    m_mountPanel->setPosition(0, persScaled(16.f), kAlignLeft | kAlignTop);
    m_mountPanel->setVisible(false);
    addChild(m_mountPanel, 6.f);

    Model* model = Model::getInstance();
    model->addListener(BusEvent::kUserInfoApplied, this);
    model->addListener(BusEvent::kDragonChanged, this);
    FightModel::getInstance()->addListener(BusEvent::kFightFinished, this);
    m_listening = true;

    m_inFight = FightModel::getInstance()->isInProgress();
    if (!m_inFight) refillMountBar();
    refreshFromUser();
}

void GUIPersPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIFrame::onEvent(eventId, sender, params);
    const bool fighting = FightModel::getInstance()->isInProgress();
    UserVO* user = World::getInstance()->getUserVO();
    switch (eventId) {
        case BusEvent::kUserInfoApplied:
            if (fighting) return;
            refreshFromUser();
            setDragonPanelVisible(user && user->hasDragon() != 0);
            break;
        case BusEvent::kDragonChanged:
            if (fighting) return;
            setDragonPanelVisible(true);
            updateDragonUpgradeIcon();
            break;
        case BusEvent::kFightFinished:
            if (user) {
                m_maxHp = user->getMaxHp();
                m_hp = std::min(m_hp, m_maxHp);
                updateHpBar();
            }
            m_inFight = fighting;
            if (!m_inFight) refillMountBar();
            refreshFromUser();
            break;
        default:
            break;
    }
}

void GUIPersPanel::update(float dt) {
    if (!FightModel::getInstance()->isInProgress()) {
        if (UserVO* user = World::getInstance()->getUserVO()) {
            m_hp = user->getHp();
            updateHpBar();
        }
    }
    GUIFrame::update(dt);
}

void GUIPersPanel::setInFight(bool inFight) {
    m_inFight = inFight;
    if (inFight) return;
    refillMountBar();
    refreshFromUser();
}

void GUIPersPanel::refillMountBar() {
    if (m_mountPanel) m_mountPanel->setHp(m_mountPanel->getMaxHp());
}

void GUIPersPanel::refreshFromUser() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return;
    if (user->getNick() != m_shownName) {
        m_shownName = user->getNick();
        m_nameLabel->setText(m_shownName, getWidth() - m_avatarSize - persScaled(50.f), 1, true);
    }
    const bool sadar = user->getKind() == world->getEnumValue("kind", "sadar");
    m_disc->color = sadar ? cocos2d::ccColor3B{164, 0, 1} : cocos2d::ccColor3B{56, 93, 131};

    const int level = user->getLevel();
    const int rank = user->getRank();
    const int ring = user->getLooks().getRebornRingIndex();
    auto showBot = [&](int botTplId) {
        if (const BotTpl* tpl = world->getBotTpl(botTplId))
            m_avatar->setImage(tpl->m_fields.getString(kBotAvatar), level, rank, ring, false);
    };
    if (user->isInvisible()) {
        showBot(world->getSettings().m_fields.getInt(kSettingsInvisBotTplId));
    } else if (user->getBotTplId() != 0) {
        showBot(user->getBotTplId());
    } else if (user->getFashionId() != 0 && world->getFashionTpl(user->getFashionId())) {
        m_avatar->setImage(world->getFashionTpl(user->getFashionId())->m_fields.getString(kFashionAvatar),
                           level, rank, ring, false);
    } else {
        m_avatar->setLooks(user->getLooks(), level, rank, user->getGender(), user->getKind());
    }
    m_maxHp = user->getMaxHp();
    m_hp = std::min(m_hp, m_maxHp);
    updateHpBar();
    updateDragonUpgradeIcon();
}

void GUIPersPanel::updateHpBar() {
    if (m_maxHp <= 0 || !m_hpBar) return;
    m_hpBar->setPercent(m_hp * 100 / m_maxHp, false);
    char caption[32];
    std::snprintf(caption, sizeof(caption), "%i/%i", m_hp, m_maxHp);
    m_hpBar->setText(caption);
}

void GUIPersPanel::setDragonPanelVisible(bool visible) {
    if (visible && !m_dragonPanel) {
        m_dragonPanel = GUIMountPanel::create(true);
        m_dragonPanel->setPosition(m_avatarSize / 2 - persScaled(8.f), persScaled(78.f),
                                   kAlignLeft | kAlignTop);
        addChild(m_dragonPanel, 5.f);
    } else if (!visible && m_dragonPanel) {
        removeChild(m_dragonPanel, true);
        m_dragonPanel.reset();
    }
}

void GUIPersPanel::updateDragonUpgradeIcon() {
    // The dragon's upgrade availability is not kept by the user model yet: the sign stays hidden.
    if (m_dragonPanel && m_dragonPanel->getUpgradeIcon()) m_dragonPanel->getUpgradeIcon()->setVisible(false);
}

std::shared_ptr<cocos2d::CCTexture2D> GUIPersPanel::getAvatarSnapshot() {
    return m_avatar ? m_avatar->createSnapshot() : nullptr;
}
