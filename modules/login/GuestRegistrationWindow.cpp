#include "modules/login/GuestRegistrationWindow.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "modules/login/LoginWidgets.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules {
namespace Login {
namespace Alert {

namespace {

constexpr int kKindNpcIdField = 4;
constexpr int kNpcPictureField = 3;

constexpr std::uint32_t kAlignLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;        // 0x14
constexpr std::uint32_t kAlignLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;  // 0x24
constexpr std::uint32_t kAlignCentreTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;   // 0x11

int S(float length) {
    return static_cast<int>(scaleToScreen(length));
}

}  // namespace

GuestRegistrationWindow::GuestRegistrationWindow()
    : RecordableWindow<GUIWindow2>("Modules::Login::Alert::GuestRegistrationWindow",
                                   "guestRegistrationWindow", 0, 0) {
    updatePicturePath();
    Model::getInstance()->addListener(BusEvent::kKindChanged, this);
}

GuestRegistrationWindow::~GuestRegistrationWindow() {
    Model::getInstance()->removeListener(BusEvent::kKindChanged, this);
}

void GuestRegistrationWindow::updatePicturePath() {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!user) return;
    const Template::Kind* kind = world->getKind(user->getKind());
    if (!kind) return;
    const Npc* npc = world->getNpc(kind->m_fields.getInt(kKindNpcIdField));
    if (!npc) return;
    m_picturePath = npc->m_fields.getString(kNpcPictureField);
}

void GuestRegistrationWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kKindChanged) {
        updatePicturePath();
        // A picture already shown stays until the next opening; an open window that had no path
        // yet (opened before the player's faction was known) shows the new one.
        std::shared_ptr<GUILazySprite> picture = getPicture();
        if (picture && picture->getPath().empty() && !m_picturePath.empty())
            picture->load(m_picturePath, 0.f);
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GuestRegistrationWindow::onOpen() {
    build();
    RecordableWindow<GUIWindow2>::onOpen();
}

void GuestRegistrationWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    for (std::shared_ptr<GUIFrame>* frame : {&m_content, &m_ribbon, &m_pictureFrame}) {
        if (*frame) removeChild(*frame, true);
        frame->reset();
    }
}

std::shared_ptr<GUILazySprite> GuestRegistrationWindow::getPicture() const {
    if (!m_pictureFrame || m_pictureFrame->getChildCount() == 0) return nullptr;
    return std::dynamic_pointer_cast<GUILazySprite>(m_pictureFrame->getChildAt(0));
}

void GuestRegistrationWindow::build() {
    // A window opened again without a close in between keeps one set of frames.
    for (std::shared_ptr<GUIFrame>* frame : {&m_content, &m_ribbon, &m_pictureFrame})
        if (*frame) removeChild(*frame, true);

    // 1-2: the window
    setCloseButtonVisible(false);
    setTitle(localize("Регистрация"), 0);
    setReleaseWithoutPress(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeftTop);
    setSize(S(1330.f), S(500.f));

    // 3-6: the message above the button
    m_content = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_content->setLayout(kLayoutVertical, S(40.f));
    m_content->setLayoutAlign(kAlignCentreTop);
    m_content->setPadding(S(400.f), 0, S(40.f), S(120.f));
    auto message = GUILabel::create(
        localize("Время пробного периода вышло. Чтобы продолжить игру, Вам необходимо зарегистрироваться."),
        "static/data/font/large.fnt", m_content->getInnerWidth(), 1, false);
    message->setColor(Gui::getNamedColor("standart"));
    auto button = Modules::Login::createLightGreenTextButton(localize("Зарегистрироваться"), &onRegister);
    m_content->addChild(button);
    m_content->addChild(message);

    // 7-8: the picture, clipped at the top of a frame twice the inner height
    m_pictureFrame = GUIFrame::create(getInnerWidth(), getInnerHeight() * 2);
    m_pictureFrame->setClipping(false, true);
    m_pictureFrame->setLayoutIgnored(true);
    m_pictureFrame->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeftBottom);
    auto picture = GUILazySprite::create(std::string(), 0.f);
    picture->setLayoutIgnored(true);
    picture->setPosition(S(-30.f), S(-180.f), kAlignLeftBottom);
    m_pictureFrame->addChild(picture);

    // 9-11: the ribbon over the top-left corner
    m_ribbon = GUIFrame::create();
    m_ribbon->setLayout(kLayoutVertical, 0);
    m_ribbon->setLayoutAlign(kAlignLeftTop);
    m_ribbon->setAutoWidth(true);
    m_ribbon->setAutoHeight(true);
    m_ribbon->setLayoutIgnored(true);
    m_ribbon->setPosition(S(-70.f), S(30.f) + getHeight(), kAlignLeftTop);
    m_ribbon->addChild(GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1));
    static const std::string captionFont = "static/data/font/login_large.fnt";
    auto caption = GUILabel::create(Utils::toUpper(localize("Зарегистрируйтесь")), captionFont, 0, 0, false);
    // In the font's own gold, untinted: tinted light yellow it reads at 2.8:1 on the ribbon's red.
    caption->setColor(cocos2d::ccColor3B{255, 255, 255});
    caption->setLayoutIgnored(true);
    m_ribbon->addChild(caption);
    m_ribbon->updateLayout();
    caption->setPosition(m_ribbon->getInnerWidth() / 2, m_ribbon->getInnerHeight() - S(40.f),
                         kAlignCentreTop);

    // 12-13
    addChild(m_content);
    addChild(m_ribbon);
    addChild(m_pictureFrame);
    picture->load(m_picturePath, 0.f);
}

void GuestRegistrationWindow::onRegister() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    gui->setLoginFrameFlag(true);
    GUIWidget::notifyTarget(gui.get(), nullptr, MainGUI::kGameExitTag, kRegisterCode, UiEventPoint());
}

}  // namespace Alert
}  // namespace Login
}  // namespace Modules
