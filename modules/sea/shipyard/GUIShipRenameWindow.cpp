/*
 * Runs one dialog in two modes: naming a ship about to be built, when a template id is set, and
 * renaming an existing one, when it is 0. The openFor methods store the mode before open(),
 * because onOpen builds the widgets from it. Confirming goes through submit, which checks the name
 * and the money, passes the request to ScriptClient and lets the window close only on success.
 * clear() undoes build() and runs both on closing and before each build.
 */
#include "modules/sea/shipyard/GUIShipRenameWindow.h"

#include "base/PlatformFiles.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/NamedColors.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
// The price and the currency it is in are separate template fields; build and canAfford must read
// them the same way, or the price shown and the price checked would differ.
constexpr PropertyBag::Field kRenameTplMoneyType = 5, kRenameTplPrice = 6;  // "shipTpls"
constexpr PropertyBag::Field kSeaportShipRenamePrice = 7;                   // "seaportSettings"
}  // namespace

GUIShipRenameWindow::GUIShipRenameWindow()
    : RecordableWindow<GUIWindow2>("GUIShipRenameWindow", "shipRenameWindow", 1, 0) {
    // Without a main GUI the width is left as it was; a GUI 1200 wide gives a window of 400.
    if (auto gui = World::getInstance()->getMainGUI()) setWidth(gui->getWidth() / 3);
    setAutoHeight(true);
    setLayout(kLayoutVertical, Gui::Units::S(12.f));
    setHelpVisible(true);
}

GUIShipRenameWindow::~GUIShipRenameWindow() = default;

void GUIShipRenameWindow::openForRename(const std::string& shipId) {
    logCall("openForRename", shipId);
    m_shipId = shipId;
    // Zero marks the rename mode. The window object can be reused, so each opening method resets
    // the other one's key.
    m_templateId = 0;
    open();
}

void GUIShipRenameWindow::openForNaming(int templateId) {
    logCall("openForNaming", arg(templateId));
    m_templateId = templateId;
    m_shipId.clear();
    open();
}

void GUIShipRenameWindow::onOpen() {
    // The content is built before placing, so the window already has its size when it is
    // positioned.
    build();
    if (auto gui = World::getInstance()->getMainGUI()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, 0x21);
    GUIWindow2::onOpen();
}

void GUIShipRenameWindow::onClose() {
    GUIWindow2::onClose();
    clear();
}

void GUIShipRenameWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The test of sender matters: after clear() the button pointers are null, and a null sender
    // would otherwise equal them.
    if (code == kUiClicked && sender && sender == m_confirmButton.get()) {
        // A refused submit leaves the window open with the typed text intact. After close() the
        // handler returns at once, since onClose releases the buttons compared here.
        if (submit()) close();
        return;
    }
    if (code == kUiClicked && sender && sender == m_cancelButton.get()) {
        close();
        return;
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

void GUIShipRenameWindow::build() {
    // Starts from an empty window, so reopening does not stack a second form. It also turns auto
    // height off and empties the initial name, so both are set again after it.
    clear();
    setAutoHeight(true);
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const ShipVO* ship = user ? user->getDock().findShip(m_shipId) : nullptr;
    const ShipTpl* tpl = world->getShipTpl(m_templateId);
    if (ship) {
        // The old title is kept in UTF-16, the form the edit field returns, so submit can compare
        // the two directly.
        m_initialName = utf8ToUtf16(ship->getTitle());
        setTitle(localize(std::string("Переименовать корабль")), 0);
    } else if (tpl) {
        m_initialName.clear();
        setTitle(localize(std::string("Назвать корабль")), 0);
    }

    m_form = GUIFrame::create(getInnerWidth(), 0);
    m_form->setAutoHeight(true);
    m_form->setLayout(kLayoutVertical, S(12.f));
    m_form->setLayoutAlign(6);
    m_form->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_nameCaption = GUILabel::create(localize(std::string("Название корабля")) + ":", Gui::getNormalBoldFontPath(), 0,
                                     0, false);
    m_nameCaption->setColor(Gui::getNamedColor("title"));
    // The child count serves as the order, so the rows get 0, 1 and 2 and stack in the order they
    // are added.
    m_form->addChild(m_nameCaption, 0.f, m_form->getChildCount());
    m_nameEdit = GUIRichTextEdit::createNameField(m_form->getInnerWidth());
    m_nameEdit->setWideText(m_initialName);
    m_form->addChild(m_nameEdit, 0.f, m_form->getChildCount());
    std::string price;
    if (tpl) {
        const int amount = tpl->m_fields.getInt(kRenameTplPrice);
        const bool real = tpl->m_fields.getInt(kRenameTplMoneyType) == world->getEnumValue("moneyType", "real");
        price = localize(std::string("Стоимость постройки")) + ": " +
                formatString(real ? "{REAL %i}" : "{MONEY %i}", amount);
    } else {
        price = localize(std::string("Стоимость переименовывания")) + ": " +
                formatString("{REAL %i}", world->getSeaportSettings().m_fields.getInt(kSeaportShipRenamePrice));
    }
    m_priceText = GUICustomRichTextView::create(static_cast<float>(m_form->getInnerWidth()), 0.f);
    RichTextStyle style = m_priceText->currentStyle();
    style.m_color = Gui::getNamedColor("title");
    // The style is pushed before setText so that the text is laid out in the title colour.
    m_priceText->pushStyle(style);
    m_priceText->setText(price);
    m_form->addChild(m_priceText, 0.f, m_form->getChildCount());
    m_form->updateLayout();
    addChild(m_form, 0.f, getChildCount());

    m_buttonsRow = GUIFrame::create(getInnerWidth(), 0);
    m_buttonsRow->setAutoHeight(true);
    m_buttonsRow->setLayout(kLayoutHorizontal, S(8.f));
    m_buttonsRow->setPadding(0, 0, 0, S(16.f));
    const bool naming = m_templateId != 0;
    auto confirm = GUIFrameButton::createWithText(localize(std::string(naming ? "Построить" : "Переименовать")), "Green");
    confirm->setTarget(this, 0);
    auto cancel = GUIFrameButton::createWithText(localize(std::string("Отменить")), "Red");
    cancel->setTarget(this, 0);
    // A horizontal row lays rising orders out right to left: equal orders keep the adding order.
    m_buttonsRow->addChild(confirm);
    m_buttonsRow->addChild(cancel);
    m_confirmButton = confirm;
    m_cancelButton = cancel;
    m_buttonsRow->updateLayout();
    addChild(m_buttonsRow, 0.f, getChildCount());
    updateLayout();
}

bool GUIShipRenameWindow::submit() {
    const bool naming = m_templateId != 0;
    // Returns false even when there is no GUI to show the alert, so callers can return its result
    // directly.
    const auto refuse = [naming](const char* text) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showAlert(localize(std::string(naming ? "Название корабля" : "Переименование корабля")),
                           localize(std::string(text)), {}, false, true, nullptr);
        return false;
    };
    const std::u16string name = m_nameEdit ? m_nameEdit->getWideText() : std::u16string();
    // When naming, the initial name is empty and only the first test counts; when renaming, an
    // unchanged title is refused too.
    if (name.empty() || name == m_initialName) return refuse("Введите новое имя");
    // The length is in UTF-16 units, not bytes: "Нева" has 4 and passes, though it takes 8 bytes
    // in UTF-8. A character outside the basic plane counts as 2.
    if (name.size() < 4) return refuse("Имя корабля должно быть более 3 символов");
    if (!canAfford()) return refuse("Недостаточно денег");
    const std::string title = utf16ToUtf8(name);
    if (naming)
        ScriptClient::startShipBuilding(m_templateId, title);
    else
        ScriptClient::renameShip(m_shipId, title);
    return true;
}

bool GUIShipRenameWindow::canAfford() const {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return false;
    if (m_templateId != 0) {
        if (const ShipTpl* tpl = world->getShipTpl(m_templateId)) {
            const int price = tpl->m_fields.getInt(kRenameTplPrice);
            const int real = world->getEnumValue("moneyType", "real");
            // The template decides which balance is compared. A balance equal to the price is
            // enough, and without a user the answer is already no.
            if (tpl->m_fields.getInt(kRenameTplMoneyType) != real) return user->getMoney() >= price;
            return user->getReal() >= price;
        }
    }
    return user->getReal() >= world->getSeaportSettings().m_fields.getInt(kSeaportShipRenamePrice);
}

// Works on a window that was never built, since each widget is tested before use. The ship and
// template ids are left alone because build() calls this first and then reads them.
void GUIShipRenameWindow::clear() {
    // Input is detached while the field still exists, so the keyboard is not left bound to a
    // removed widget.
    if (m_nameEdit) m_nameEdit->detachWithIME();
    setAutoHeight(false);
    // The caption, the edit field and the price text are children of the form and leave the window
    // with it; the resets below drop the remaining references.
    if (m_form) removeChild(m_form, true);
    if (m_buttonsRow) removeChild(m_buttonsRow, true);
    m_nameCaption.reset();
    m_nameEdit.reset();
    m_priceText.reset();
    m_buttonsRow.reset();
    m_confirmButton.reset();
    m_cancelButton.reset();
    m_form.reset();
    m_initialName.clear();
}
