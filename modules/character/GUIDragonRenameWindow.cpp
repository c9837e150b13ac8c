#include "modules/character/GUIDragonRenameWindow.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/NameWindowLayout.h"
#include "records/BotTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBotTplTitle = 1;
constexpr PropertyBag::Field kRenamePrice = 1;  // "dragonSettings" "renamePrice"
constexpr int kPriceShortColour = 0xA80000;

const int kDragonRenameEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                          BusEvent::kDragonChanged, BusEvent::kPersWindowToggled};

UserVO* dragonUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

int renamePrice() {
    World* world = World::getInstance();
    return world ? world->getDragonSettings().m_fields.getInt(kRenamePrice) : 0;
}

void showNameAlert(const std::string& text) {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize("Имя дракона"), text, {}, false, true, nullptr);
}

}  // namespace

GUIDragonRenameWindow::GUIDragonRenameWindow()
    : RecordableWindow<GUIWindow2>("GUIDragonRenameWindow", "dragonRenameWindow", 1, 0) {
    MainScreen::NameWindow::setUpWindow(*this, localize("Переименовать дракона"));
    m_firstName = false;
}

GUIDragonRenameWindow::~GUIDragonRenameWindow() {
    for (int id : kDragonRenameEvents) Model::getInstance()->removeListener(id, this);
}

bool GUIDragonRenameWindow::canAfford() {
    UserVO* user = dragonUser();
    return user && user->getReal() >= renamePrice();
}

void GUIDragonRenameWindow::onOpen() {
    build();
    update();
    MainScreen::NameWindow::placeAtTop(*this);
    for (int id : kDragonRenameEvents) Model::getInstance()->addListener(id, this);
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUIDragonRenameWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    for (int id : kDragonRenameEvents) Model::getInstance()->removeListener(id, this);
    clear();
}

void GUIDragonRenameWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (isOpen()) {
        if (eventId == BusEvent::kPersWindowToggled)
            close();
        else if (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
                 eventId == BusEvent::kBagItemDropped || eventId == BusEvent::kDragonChanged)
            update();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIDragonRenameWindow::clear() {
    MainScreen::NameWindow::removeParts(*this, m_nameField.get(), m_content, m_buttons);
    m_label.reset();
    m_nameField.reset();
    m_costView.reset();
    m_buttons.reset();
    m_renameButton.reset();
    m_cancelButton.reset();
    m_topUpButton.reset();
    m_content.reset();
}

void GUIDragonRenameWindow::build() {
    clear();
    setAutoHeight(true);

    m_content = MainScreen::NameWindow::createContent(getInnerWidth());
    m_label = MainScreen::NameWindow::createCaption(localize("Имя дракона"));
    MainScreen::NameWindow::appendBelow(*m_content, m_label);

    m_nameField = GUIRichTextEdit::createNameField(m_content->getInnerWidth());
    m_nameField->setMaxLength(kMaxNameLength);
    MainScreen::NameWindow::appendBelow(*m_content, m_nameField);

    m_costView = GUICustomRichTextView::create(static_cast<float>(m_content->getInnerWidth()), 0.f);
    RichTextStyle costStyle = m_costView->currentStyle();
    costStyle.m_color = Gui::getNamedColor("title");
    m_costView->pushStyle(costStyle);
    m_costView->setText(localize("Стоимость переименовывания"));
    MainScreen::NameWindow::appendBelow(*m_content, m_costView);
    MainScreen::NameWindow::appendBelow(*this, m_content);

    m_buttons = MainScreen::NameWindow::createButtonRow(getInnerWidth());
    m_topUpButton = Gui::Default::createColorButton(localize("Пополнить счет"), "Green");
    m_renameButton = Gui::Default::createColorButton(localize("Переименовать"), "Green");
    m_cancelButton = Gui::Default::createColorButton(localize("Отменить"), "Red");
    for (const std::shared_ptr<GUIWidget>& button : {m_topUpButton, m_renameButton, m_cancelButton}) {
        button->setTarget(this, 0);
        m_buttons->addChild(button);
    }
    m_topUpButton->setVisible(false);
    MainScreen::NameWindow::appendBelow(*this, m_buttons);
}

void GUIDragonRenameWindow::update() {
    if (!m_nameField) return;
    UserVO* user = dragonUser();
    std::string name = user ? user->getDragon().getNick() : std::string();
    if (name.empty()) {
        m_firstName = true;
        const BotTpl* tpl = user ? user->getDragon().getTemplate() : nullptr;
        if (tpl) name = tpl->m_fields.getString(kBotTplTitle);
    } else {
        m_firstName = false;
    }
    m_oldName = utf8ToUtf16(name);
    m_nameField->setWideText(m_oldName);

    const bool affordable = m_firstName || canAfford();
    m_nameField->setInteractive(affordable);
    const std::string price = formatString("{REAL %i}", renamePrice());
    if (affordable && m_firstName)
        m_costView->setText(localize("Стоимость следующего переименовывания") + ": " + price);
    else if (affordable)
        m_costView->setText(localize("Стоимость переименовывания") + ": " + price);
    else
        m_costView->setText("{sys " + localize("Недостаточно реалов") + ". " + localize("Стоимость") + ": " + ", " +
                            Utils::intToHexString(kPriceShortColour) + "}" + price);
    m_topUpButton->setVisible(!affordable);
    m_renameButton->setVisible(affordable);
    m_buttons->updateLayout();
}

bool GUIDragonRenameWindow::apply() {
    const std::u16string name = m_nameField ? m_nameField->getWideText() : std::u16string();
    if (name.empty() || name == m_oldName) {
        showNameAlert(localize("Введите новое имя"));
        return false;
    }
    if (name.size() < static_cast<std::size_t>(kMinNameLength)) {
        showNameAlert(localize("Имя дракона должно быть более 3 символов"));
        return false;
    }
    if (m_firstName || canAfford()) {
        ScriptClient::dragonRename(utf16ToUtf8(name));
        return true;
    }
    showNameAlert(localize("Недостаточно денег"));
    return false;
}

void GUIDragonRenameWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_renameButton && sender == m_renameButton.get()) {
            if (apply()) close();
            return;
        }
        if (m_topUpButton && sender == m_topUpButton.get()) {
            ::openModule("bank", EventParams());
            return;
        }
        if (m_cancelButton && sender == m_cancelButton.get()) {
            close();
            return;
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
