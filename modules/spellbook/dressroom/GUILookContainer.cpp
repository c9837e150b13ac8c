/*
 * Previews the player's body in the edited looks, totals the price of the change and offers to buy
 * or reset it. The edited looks are one object shared through DressRoom::editedLooks(); the colour
 * handlers write to it, and refresh() then redresses the body, recomputes both totals and switches
 * the buttons. update() polls the body's state to drive the spinner and repeat the action. buy()
 * reads the prices back from the money widgets, so refresh() must run after every edit.
 */
#include "modules/spellbook/dressroom/GUILookContainer.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPreviewWeaponType = 44;  // "itemTpls" "weaponType"
const char* const kPreviewAction = "userinfo";
const char* const kPreviewSeparator = "static/data/gui/panels/defaultH.png";
const char* const kPreviewTitle = "Цирюльня";

// Without a main GUI the message is dropped silently.
void previewAlert(const std::string& text) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize(std::string(kPreviewTitle)), localize(std::string(text)), {}, false, true, nullptr);
}

}  // namespace

// The picture shrinks as the screen scale grows: 80 gives 4.05 - 2.24 = 1.81, 100 gives 1.25 and
// 125 gives 0.55. A scale of zero or less falls back to 1.
float GUILookContainer::pictureScale(int screenScale) {
    const float s = static_cast<float>(screenScale) / 100.f;
    return s > 0.f ? 4.05f - s * 2.8f : 1.f;
}

GUILookContainer::GUILookContainer(int height) : GUIFrame(0, height) {
    m_pictureScale = pictureScale(LocalSettings::getScreenScale());
    const float k = m_pictureScale;
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(33);
    setPadding(0, 0, 0, S(4.f));
    // The base constructor got width 0 because the width depends on the picture scale. It has to
    // be set before the separator and background below, which are sized or placed by getWidth().
    setSize(static_cast<int>(static_cast<float>(S(454.f)) * k), height);

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(16.f));
    buttons->setPadding(0, S(8.f), 0, S(8.f));
    m_buyButton = GUIFrameButton::createWithText(localize(std::string("Купить")), "Green");
    m_resetButton = GUIFrameButton::createWithText(localize(std::string("Сбросить")), "Red");
    m_buyButton->setTarget(this, 0);
    m_resetButton->setTarget(this, 0);
    buttons->addChild(m_buyButton, 0.f, 0);
    buttons->addChild(m_resetButton, 0.f, 0);
    addChild(buttons, 0.f, 0);

    m_realCost = GUIMoney::create(true, false, nullptr);
    m_realCost->setReal(0);
    // The totals on their dark plates: their light figures do not read on the window's face.
    m_realCost->addPlate();
    addChild(m_realCost, 0.f, 0);
    m_gameCost = GUIMoney::create(true, false, nullptr);
    m_gameCost->setMoney(0, true);
    m_gameCost->addPlate();
    addChild(m_gameCost, 0.f, 0);

    auto total = GUILabel::create(localize(std::string("Итого")) + ":", "static/data/font/normal_bold.fnt", 0, 0, false);
    total->setColor(Gui::getNamedColor("title"));
    addChild(total, 0.f, 0);

    m_separator = GUISeparator::create(kPreviewSeparator, getWidth() - S(4.f), false);
    // The separator, background and spinner stay out of the vertical layout because their places
    // are set by hand; those of the separator and spinner depend on the picture's height.
    m_separator->setLayoutIgnored(true);
    addChild(m_separator, 0.f, 0);

    m_background = GUILazySprite::create(std::string(), 0.f);
    m_background->setScreenScale(k);
    // The picture's size is known once its image has arrived, so placeOnPicture() runs from this
    // event and not from the constructor.
    m_background->addListener(GUISprite::kImageChangedEvent, this);
    m_background->setLayoutIgnored(true);
    addChild(m_background, -1.f, 0);
    m_background->setPosition(getWidth() / 2, getHeight() - getPaddingTop(), kAlignCenterX | kAlignTop);

    m_body = BattleSprite::create();
    // The anchor is the middle of the lower edge, so the position set later is where the body
    // stands, whatever its height.
    m_body->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    // The picture's own scale (a scale, not a length: two screen units are less than a pixel on a
    // small screen).
    m_body->setScale(scaleToScreen(2.f * k));
    m_body->setVisible(false);
    // The qualified call attaches the body as a plain cocos2d node of the background. Its position
    // is therefore measured within the picture, not within this container.
    m_background->cocos2d::CCNode::addChild(m_body, 2.f);

    m_spinner = GUISimpleGear::create(180.f);
    m_spinner->setLayoutIgnored(true);
    m_spinner->setVisible(false);
    addChild(m_spinner, 0.f, 0);
}

GUILookContainer::~GUILookContainer() {
    if (m_background) m_background->removeListener(GUISprite::kImageChangedEvent, this);
}

// The body is placed in the picture's coordinates, the spinner and separator in the container's,
// where y grows upwards. With a height of 600, a top padding of 10 and a picture 300 high, the
// spinner's centre is at 440 and the separator lies on the picture's lower edge at 290.
void GUILookContainer::placeOnPicture() {
    const float k = m_pictureScale;
    const int pictureWidth = m_background->getWidth();
    const int pictureHeight = m_background->getHeight();
    m_body->setVisible(true);
    m_body->setPosition(cocos2d::CCPoint(static_cast<float>(pictureWidth) / 2.f, static_cast<float>(S(40.f)) * k));
    m_spinner->setPosition(getWidth() / 2, getHeight() - pictureHeight / 2 - getPaddingTop(), kAlignCenterX | kAlignCenterY);
    m_separator->setPosition(getWidth() / 2, getHeight() - getPaddingTop() - pictureHeight,
                             kAlignCenterX | kAlignCenterY);
}

void GUILookContainer::dressBody(int gender, const UserLooks& looks, const std::map<int, int>& items) {
    m_body->setCharacter(gender, looks, items, std::string(), nullptr);
}

void GUILookContainer::purgeCaches() {
    SkeletonAnimationManager::getInstance()->purgeUnused();
    SkeletonDecorationManager::getInstance()->purgeUnused();
}

void GUILookContainer::playBody(const std::string& action) { m_body->playAction(action, 0, 0); }

int GUILookContainer::bodyState() const { return m_body->getState(); }

bool GUILookContainer::bodyFinished() const { return m_body->isFinished(); }

// Safe to repeat after any edit, since everything is derived anew from the user's looks and the
// edited ones; the body's action starts over each time.
void GUILookContainer::refresh() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const UserLooks& current = user->getLooks();
    const UserLooks& edited = DressRoom::editedLooks();
    if (m_body) {
        const int head = world->getEnumValue("slotMask", "head");
        std::map<int, int> items;
        for (const auto& [tplId, slot] : user->getParts()) {
            const ItemTpl* tpl = world->getItemTpl(tplId);
            // The body wears the player's own parts except the head slot, items with a nonzero
            // weapon type and ids without a template. A player with a helmet, armour and a sword
            // is shown in the armour alone.
            if (!tpl || slot == head || tpl->m_fields.getInt(kPreviewWeaponType) != 0) continue;
            items[tplId] = slot;
        }
        dressBody(user->getGender(), edited, items);
        purgeCaches();
        playBody(kPreviewAction);
        // Shown at once; update() hides it when the body reports ready or failed.
        m_spinner->setVisible(true);
    }
    // The cost maps a money type to an amount, and a type that is absent costs 0. With a single
    // entry of 30 in real money, the totals read 0 game and 30 real.
    const std::map<int, int> cost = current.getChangeCost(edited);
    const auto amount = [&cost](int type) {
        auto it = cost.find(type);
        return it == cost.end() ? 0 : it->second;
    };
    m_gameCost->setMoney(amount(world->getEnumValue("moneyType", "game")), true);
    m_realCost->setReal(amount(world->getEnumValue("moneyType", "real")));

    // The test is on the changes and not on the price, so a free change can still be bought.
    // Editing back to the current looks disables both buttons again.
    const bool changed = !current.makeChanges(edited.getSource()).isEmpty();
    for (const auto& button : {m_buyButton, m_resetButton}) {
        button->setInteractive(changed);
        button->setFrameOpacity(changed ? 255 : 128);
        // The caption dims with its face: an inactive button reads as one (the red one's yellow
        // caption at full opacity stands at 2.1:1 on the dimmed face, as if it could be pressed).
        button->setOpacity(changed ? 255 : 128);
    }
}

void GUILookContainer::update(float dt) {
    if (m_body) {
        switch (bodyState()) {
            case BattleSprite::kReady:
                m_spinner->setVisible(false);
                // The action is started again whenever it ends, which keeps the preview moving. A
                // failed body gets no restart.
                if (bodyFinished()) playBody(kPreviewAction);
                break;
            case BattleSprite::kFailed:
                m_spinner->setVisible(false);
                break;
            default:
                m_spinner->setVisible(true);
                break;
        }
    }
    GUIWidget::update(dt);
}

// Checks in turn that the player is not transformed and can pay; a refusal shows an alert and
// sends nothing.
void GUILookContainer::buy() {
    UserVO* user = World::getInstance()->getUserVO();
    if (user->getBotTplId() != 0) {
        previewAlert("В перевоплощенном состоянии изменить образ невозможно");
        return;
    }
    const int game = m_gameCost->getMoney();
    const int real = m_realCost->getReal();
    // A currency with a zero price is not checked at all. For a price of 100 game and 0 real, a
    // balance of 100 game passes and 99 is refused.
    if ((game != 0 && user->getMoney() < game) || (real != 0 && user->getReal() < real)) {
        previewAlert("Недостаточно денег для смены образа. Воспользуйтесь банком для пополнения своего счета.");
        return;
    }
    // Just the difference from the current looks is sent. Nothing is redrawn here; the panel
    // refreshes when kLooksChanged reaches onEvent().
    ScriptClient::setLook(user->getLooks().makeChanges(DressRoom::editedLooks().getSource()));
}

void GUILookContainer::reset() {
    // The current looks are copied into the shared object, so its other users see them too. The
    // event is posted last, so that its listeners read the restored values.
    DressRoom::editedLooks().readFromAmf(World::getInstance()->getUserVO()->getLooks().getSource());
    refresh();
    Model::getInstance()->post(BusEvent::kLooksReset, EventParams());
}

void GUILookContainer::onHairColor(const EventParams& params) {
    auto it = params.find("color");
    // The type is tested first because any_cast by reference throws on a mismatch. A missing or
    // non-integer colour leaves the looks and the preview as they were.
    if (it == params.end() || it->second.type() != typeid(int)) return;
    DressRoom::editedLooks().setHairColor(boost::any_cast<int>(it->second));
    refresh();
}

// Same guards as for the hair, but the tint is looked up by its colour value.
void GUILookContainer::onSkinTint(const EventParams& params) {
    auto it = params.find("color");
    if (it == params.end() || it->second.type() != typeid(int)) return;
    DressRoom::editedLooks().setSkinTintByColor(boost::any_cast<int>(it->second));
    refresh();
}

void GUILookContainer::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kLookChosen:
        // Neither event's parameters are read, so the poster must have updated the looks before
        // posting.
        case BusEvent::kLooksChanged:
            refresh();
            break;
        case BusEvent::kHairColorChosen:
            onHairColor(params);
            break;
        case BusEvent::kSkinTintChosen:
            onSkinTint(params);
            break;
        case GUISprite::kImageChangedEvent:
            // Compared by address, so an image event from another sender does not move the body.
            if (sender == m_background.get()) placeOnPicture();
            break;
        default:
            break;
    }
    GUIWidget::onEvent(eventId, sender, params);
}

// Both buttons report here and are told apart by address; codes other than a click are ignored.
void GUILookContainer::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    if (sender == m_buyButton.get())
        buy();
    else if (sender == m_resetButton.get())
        reset();
}
