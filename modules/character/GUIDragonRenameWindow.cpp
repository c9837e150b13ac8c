/*
 * Runs the rename form from the world's current user and dragon: opening builds the widgets, fills
 * them and subscribes to the bus, and a listed event that arrives while the window is open either
 * refills the form or closes it. update() settles the state that apply() judges by, namely the
 * shown name and whether this is the first naming, so it has to run before a click can be handled.
 * The widgets live from onOpen() to onClose(); after clear() the field is null, which update() and
 * apply() both test.
 */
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
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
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
    MainScreen::NameWindow::showRefusal(localize("Имя дракона"), text);
}

}  // namespace

GUIDragonRenameWindow::GUIDragonRenameWindow()
    : RecordableWindow<GUIWindow2>("GUIDragonRenameWindow", "dragonRenameWindow", 1, 0) {
    MainScreen::NameWindow::setUpWindow(*this, localize("Переименовать дракона"));
    m_firstName = false;
}

// Covers a window destroyed while still open; after a normal close onClose() has already taken the
// same ids off.
GUIDragonRenameWindow::~GUIDragonRenameWindow() {
    for (int id : kDragonRenameEvents) Model::getInstance()->removeListener(id, this);
}

// A balance equal to the price is enough: 50 reals pay a price of 50, 49 do not. Without a user
// the answer is false.
bool GUIDragonRenameWindow::canAfford() {
    UserVO* user = dragonUser();
    return user && user->getReal() >= renamePrice();
}

void GUIDragonRenameWindow::onOpen() {
    build();
    update();
    MainScreen::NameWindow::placeAtTop(*this);
    // Subscribed after build() and update(), when the form is complete; onClose() unsubscribes
    // before clear() for the same reason.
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
    m_form.clear(*this);
    m_costView.reset();
    m_renameButton.reset();
    m_cancelButton.reset();
    m_topUpButton.reset();
}

void GUIDragonRenameWindow::build() {
    clear();
    m_form.build(*this, localize("Имя дракона"), std::u16string());
    m_form.field->setMaxLength(kMaxNameLength);

    m_costView = GUICustomRichTextView::create(static_cast<float>(m_form.content->getInnerWidth()), 0.f);
    RichTextStyle costStyle = m_costView->currentStyle();
    costStyle.m_color = Gui::getNamedColor("title");
    m_costView->pushStyle(costStyle);
    // Holds the place until update() writes the line with the price.
    m_costView->setText(localize("Стоимость переименовывания"));
    MainScreen::NameWindow::appendBelow(*m_form.content, m_costView);

    m_topUpButton = Gui::Default::createColorButton(localize("Пополнить счет"), "Green");
    m_renameButton = Gui::Default::createColorButton(localize("Переименовать"), "Green");
    m_cancelButton = Gui::Default::createColorButton(localize("Отменить"), "Red");
    m_form.addButtons(*this, {m_topUpButton, m_renameButton, m_cancelButton});
    m_topUpButton->setVisible(false);
}

// Puts the stored name back into the field on each run, so text typed before a bus event gives way
// to it.
void GUIDragonRenameWindow::update() {
    if (!m_form.field) return;
    UserVO* user = dragonUser();
    std::string name = user ? user->getDragon().getNick() : std::string();
    // An empty nick means a first naming: the field then offers the template's title, and that
    // title becomes m_oldName, so apply() refuses it when it is sent unchanged. Without a user or
    // a template the field starts empty.
    if (name.empty()) {
        m_firstName = true;
        const BotTpl* tpl = user ? user->getDragon().getTemplate() : nullptr;
        if (tpl) name = tpl->m_fields.getString(kBotTplTitle);
    } else {
        m_firstName = false;
    }
    m_oldName = utf8ToUtf16(name);
    m_form.field->setWideText(m_oldName);

    // The first naming skips the balance test. Otherwise a short balance locks the field and swaps
    // the rename button for the top-up one; the button row is laid out again at the end because
    // visibility has changed.
    const bool affordable = m_firstName || canAfford();
    m_form.field->setInteractive(affordable);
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
    m_form.buttons->updateLayout();
}

bool GUIDragonRenameWindow::apply() {
    const std::u16string name = m_form.field ? m_form.field->getWideText() : std::u16string();
    if (name.empty() || name == m_oldName) {
        showNameAlert(localize("Введите новое имя"));
        return false;
    }
    if (name.size() < static_cast<std::size_t>(kMinNameLength)) {
        showNameAlert(localize("Имя дракона должно быть более 3 символов"));
        return false;
    }
    // The balance is read again at the click rather than taken from the last update().
    if (m_firstName || canAfford()) {
        ScriptClient::dragonRename(utf16ToUtf8(name));
        return true;
    }
    showNameAlert(localize("Недостаточно денег"));
    return false;
}

void GUIDragonRenameWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Rename and cancel clicks are settled by the shared helper, with apply() passed in as the
    // rename action; a click it does not take goes on to the top-up test and then to the base
    // class.
    if (MainScreen::NameWindow::handleClick(*this, sender, code, m_renameButton.get(), m_cancelButton.get(),
                                            [this] { return apply(); }))
        return;
    if (code == kUiClicked && sender && m_topUpButton && sender == m_topUpButton.get()) {
        ::openModule("bank", EventParams());
        return;
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
