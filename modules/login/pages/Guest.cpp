#include "gui/GuiUnits.h"
#include "modules/login/pages/Guest.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/PageHelpers.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/Account.h"
#include "protocol/account/LoginRecords.h"
#include "world/World.h"

namespace Modules::Login::Page {

namespace Guest {
namespace {

using Varnok::Login::User;

}  // namespace
}  // namespace Guest

const PropertyBag* findTrialCharacter(const Varnok::Login::Account& account) {
    const auto& users = account.userAmfLongMap;
    if (users.empty()) return nullptr;
    for (const auto& entry : users) {
        const int flags =
            Helpers::fieldOr([&] { return entry.second.m_fields.getInt(Varnok::Login::User::kFlags); }, 0);
        if (flags & 128) return &entry.second.m_fields;
    }
    return &users.begin()->second.m_fields;
}

namespace Guest {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Управление персонажем")) {
    Model::getInstance()->addListener(BusEvent::kEnterReleased, this);
}

Frame::~Frame() {
    Model::getInstance()->removeListener(BusEvent::kEnterReleased, this);
}

void Frame::setupWidgets() {
    ++m_setups;
    removeAllChildren(true);
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x11);
    if (!m_host) return;
    const PropertyBag* character = findTrialCharacter(m_host->getAccount());
    if (!character) return;
    m_characterShardCode =
        Helpers::fieldOr([&] { return character->getString(User::kShard); }, std::string());
    m_characterNick = Helpers::fieldOr([&] { return character->getString(User::kNick); }, std::string());
    m_shardName = Helpers::shardName(m_characterShardCode);
    const int level = Helpers::fieldOr([&] { return character->getInt(User::kLevel); }, 0);
    const cocos2d::ccColor3B colour =
        getKindColor(Helpers::fieldOr([&] { return character->getInt(User::kKind); }, 0));
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    const int inner = getInnerWidth();

    // The exit row: the notice wraps in the width the button leaves.
    auto exitRow = GUIFrame::create(inner, 0);
    exitRow->setLayout(kLayoutHorizontal, Gui::Units::S(20.f));
    exitRow->setLayoutAlign(0x14);
    exitRow->setAutoHeight(true);
    auto exitButton = createLightYellowTextButton(localize("Выход"), [this] { confirmExit(); });
    exitButton->setAutoWidth(false);
    exitButton->setWidth(Gui::Units::S(200.f));
    const int noticeWidth =
        std::max(0, exitRow->getInnerWidth() - exitButton->getWidth() - Gui::Units::S(20.f));
    auto exitNotice =
        Helpers::createLabel(localize("При Выходе из аккаунта в режиме гостевого входа, Вы автоматически "
                                      "потеряете своего пробного персонажа."),
                             Gui::getLargeFontPath(), noticeWidth, Gui::getNamedColor("red"));
    exitRow->addChild(exitNotice);
    exitRow->addChild(exitButton);

    auto yours = Helpers::createLabel(localize("Ваш персонаж") + ":", Gui::getLargeFontPath(), 0, standart);

    auto panel = GUIFrame::create(inner, Gui::Units::S(104.f));
    panel->setLayout(kLayoutHorizontal, 0);
    panel->setLayoutAlign(6);
    panel->setPadding(Gui::Units::S(40.f), 0, Gui::Units::S(40.f), 0);
    panel->addDecoration(Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_dark_yellow_", 8));
    panel->addChild(Helpers::createLabel(m_characterNick + " ", Gui::getLargeFontPath(), 0, colour));
    panel->addChild(Helpers::createLabel("(" + std::to_string(level) + ")", "static/data/font/large_bold.fnt",
                                         0, colour));
    auto gap = GUIFrame::create();
    panel->addChild(gap);
    panel->addChild(Helpers::createLabel(m_shardName, Gui::getLargeFontPath(), 0, standart));
    Gui::fillRemainingWidth(gap);

    auto notice = Helpers::createLabel(
        localize("Этим персонажем Вы можете играть до 4-го уровня. После этого Вы сможете "
                 "пройти процедуру регистрации и продолжить играть."),
        Gui::getLargeFontPath(), inner, standart);

    auto spacer = GUIFrame::create();
    Detail::FrameBase* host = m_host;
    ButtonSpec registration{true, localize("Регистрация"),
                            [host] {
                                if (host) host->showGuestRegistrationPage();
                            },
                            false};
    ButtonSpec enter{true, localize("Войти в игру"),
                     [this] {
                         if (m_host) m_host->sendEnterRequest(m_characterShardCode);
                     },
                     true};
    const ButtonBar bar = createButtonBar(inner, registration, enter, false);

    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(spacer);
    addChild(notice);
    addChild(panel);
    addChild(yours);
    addChild(exitRow);
    Gui::fillRemainingHeight(spacer);
}

void Frame::confirmExit() {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    Detail::FrameBase* host = m_host;
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(
        [host] {
            if (host) host->logout();
        },
        localize("Выйти"), "Red", 0);
    buttons.emplace_back(nullptr, localize("Отмена"), "Green", 0);
    gui->showAlert(localize("Информация"),
                   localize("Вы уверены, что хотите выйти и забыть своего пробного персонажа?"), buttons,
                   false, true, nullptr);
}

void Frame::relayout() {
    PageBase::relayout();
    setupWidgets();
}

void Frame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kEnterReleased && isVisible() && m_host)
        m_host->sendEnterRequest(m_characterShardCode);
    PageBase::onEvent(eventId, sender, params);
}

}  // namespace Guest
}  // namespace Modules::Login::Page
