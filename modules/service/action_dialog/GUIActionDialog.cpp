/*
 * Turns an action request from the server into a confirm window and sends the answer back. setup()
 * reads the record, hands an area-link confirmation to the main screen, and otherwise rebuilds the
 * parts that reset() emptied and opens the window. A click on Apply runs apply(), which checks the
 * price and sends the token with the inputs, and then the window closes. apply() reads the live
 * widgets, and onClose() ends in reset(), so the action has to be sent before the close. The
 * frames and the text view are made once, while the buttons, box, name field and player are remade
 * for a request. The set of suppressed client data outlasts reset().
 */
#include "modules/service/action_dialog/GUIActionDialog.h"

#include <algorithm>
#include <list>
#include <map>

#include "base/PlatformFiles.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/NotificationEvents.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kActionTitle = 0;
constexpr PropertyBag::Field kActionToken = 1;
constexpr PropertyBag::Field kActionConfirmTo = 2;
constexpr PropertyBag::Field kActionConfirmationId = 3;
constexpr PropertyBag::Field kActionClientData = 4;
constexpr PropertyBag::Field kActionParams = 5;
// Indexes the BaseUser record, not the ActionDialog one, which is why it can share 2 with
// kActionConfirmTo.
constexpr PropertyBag::Field kActionUserNick = 2;

// The constructor gives the window this name and closeDialog() closes the module by it, so both
// must use the same text.
const char* const kActionWindowName = "actionDialog";

// The result can be null, for one when no world exists, so callers test it before use.
std::shared_ptr<MainGUI> actionDialogGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

/// The question as shown: trimmed, its first letter upper-cased.
std::string actionQuestion(std::string title) {
    Utils::trim(title);
    // A Cyrillic letter takes two bytes in UTF-8, so the first letter is cut and upper-cased in
    // UTF-16, where it is one unit.
    std::u16string wide = utf8ToUtf16(title);
    // substr(1) would throw on an empty string, so an empty title passes through unchanged.
    if (!wide.empty()) {
        const std::u16string first = Utils::toUpperWide(wide.substr(0, 1));
        wide = first + wide.substr(1);
    }
    return utf16ToUtf8(wide);
}

}  // namespace

// Builds the frames that stay for the window's life; the parts that depend on a request are left
// to setup().
GUIActionDialog::GUIActionDialog() : GUIWindow2(kActionWindowName, 1, 0) {
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(3);
    setAutoWidth(true);
    setAutoHeight(true);
    setTitle(localize(std::string("Действие")), 1);
    setAlwaysOnTop(true);

    m_buttonBar = GUIFrame::createAutoSized();
    m_buttonBar->setLayout(kLayoutHorizontal, S(30.f));
    m_buttonBar->setPadding(S(20.f), S(10.f), S(20.f), 0);

    m_content = std::make_shared<GUIFrame>();
    m_content->init();
    m_content->setWidth(S(800.f));
    m_content->setHeight(0);
    m_content->setAutoHeight(true);
    m_content->setLayout(kLayoutVertical, S(14.f));
    m_content->setPadding(S(20.f), 0, S(20.f), S(20.f));

    m_checkRow = GUIFrame::createAutoSized();
    m_checkRow->setLayout(kLayoutHorizontal, 0);
    m_checkRow->setLayoutAlign(3);
    m_nickRow = GUIFrame::createAutoSized();
    m_nickRow->setLayout(kLayoutHorizontal, S(10.f));
    m_nickRow->setLayoutAlign(3);

    // Takes the content's inner width, so the width and padding above have to be set first.
    m_text = GUICustomRichTextView::create(static_cast<float>(m_content->getInnerWidth()), 0.f);
    RichTextStyle style = m_text->currentStyle();
    style.m_color = Gui::getNamedColor("title");
    style.m_hAlign = 2;
    m_text->pushStyle(style);

    // A vertical layout stacks upward: the box row ends up lowest, the name row above it and the
    // question on top. In the same way the button bar stands below the content.
    m_content->addChild(m_checkRow);
    m_content->addChild(m_nickRow);
    m_content->addChild(m_text);
    addChild(m_buttonBar);
    addChild(m_content);
}

GUIActionDialog::~GUIActionDialog() = default;

void GUIActionDialog::setup(const EventParams& params) {
    const auto found = params.find("data");
    if (found == params.end()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a missing
    // or foreign "data" leaves the dialog as it was.
    const ActionDialog* record = boost::any_cast<ActionDialog>(&found->second);
    if (!record) return;
    const PropertyBag& data = record->m_fields;
    // Decided before reset(), so a request that goes to the main screen does not disturb what the
    // dialog holds.
    if (data.getInt(kActionConfirmationId) != 0) {
        if (auto gui = actionDialogGui()) gui->openAreaLinkConfirm(0, data);
        return;
    }
    reset();
    auto applyButton = GUIFrameButton::createWithText(localize(std::string("Применить")), "Green");
    auto cancelButton = GUIFrameButton::createWithText(localize(std::string("Отменить")), "Red");
    // Clicks arrive in onWidgetEvent(), which tells the two buttons apart by pointer.
    applyButton->setTarget(this, 0);
    cancelButton->setTarget(this, 0);
    m_applyButton = applyButton;
    m_cancelButton = cancelButton;
    m_buttonBar->addChild(m_applyButton);
    m_buttonBar->addChild(m_cancelButton);

    // Stored before the suppression test, because apply() reads the client data and the token from
    // these members.
    m_clientData = data.getString(kActionClientData);
    m_token = data.getString(kActionToken);
    m_question = actionQuestion(data.getString(kActionTitle));

    // Both marks have to be present: "neverShow,money:50" names no item and gets no box.
    if (m_clientData.find("neverShow") != std::string::npos && m_clientData.find("itemTplId") != std::string::npos) {
        // The whole string is the key, so the same item at another price is asked about again.
        // After reset() there is no name field and no player, so this apply() sends empty inputs
        // and a default user.
        if (m_suppressedActions.count(m_clientData)) {
            apply();
            return;
        }
        m_neverShowCheckBox =
            Gui::Default::createGreenCheckBox(localize(std::string("Больше не показывать для данного предмета")));
        if (m_neverShowCheckBox->isChecked()) m_neverShowCheckBox->setChecked(false);
        m_checkRow->addChild(m_neverShowCheckBox);
    }
    // The presence of the key decides, not its value: "nick" mapped to false still brings the
    // field.
    const auto& inputs = data.get<AmfMap<bool>>(kActionParams);
    if (inputs.find("nick") != inputs.end()) {
        auto label = GUILabel::create(localize(std::string("Имя игрока")), "static/data/font/normal_bold.fnt", 0, 0,
                                      false);
        label->setColor(Gui::getNamedColor("standart"));
        m_nickRow->addChild(label);
        RichTextStyle editStyle;
        editStyle.setFont(Gui::getNormalFontPath());
        editStyle.setBold(true);
        editStyle.m_color = cocos2d::ccColor3B{51, 51, 51};
        m_nickEdit = GUIRichTextEdit::create(
            cocos2d::CCSize(static_cast<float>(S(300.f)), static_cast<float>(S(56.f))), true, editStyle, true);
        if (auto background = Tileset::createHorizontal(1, "static/data/gui/chat/chatInputLeft.png",
                                                        "static/data/gui/chat/chatInputBody.png",
                                                        "static/data/gui/chat/chatInputRight.png", 8))
            m_nickEdit->setBackground(background);
        m_nickRow->addChild(m_nickEdit);
    }
    m_text->setText(m_question);
    // A record with an empty nick counts as no player, whatever its other members hold.
    const BaseUser& confirmTo = data.get<BaseUser>(kActionConfirmTo);
    if (!confirmTo.m_fields.getString(kActionUserNick).empty()) {
        m_confirmUser = GUIChatUser::create(confirmTo, 1, "static/data/font/normal.fnt", S(820.f), 0);
        m_content->addChild(m_confirmUser);
    }
    m_checkRow->setVisible(!m_checkRow->getChildren().empty());
    m_nickRow->setVisible(!m_nickRow->getChildren().empty());
    // The width grows with the height: if S(800) is 800, a height of 400 gives 680 and the width
    // stays 800, while a height of 600 gives 1020. The layout is updated afterwards because the
    // width may have changed.
    m_content->setWidth(std::max(S(800.f), static_cast<int>(1.7 * getHeight())));
    updateLayout();
    open();
}

void GUIActionDialog::apply() {
    // An absent or empty "real:" moves on to "money:", so "real:100,money:50" costs 100 real and
    // "real:,money:50" costs 50 money.
    std::string price = getCommandLineValue(m_clientData, "real:", ",{}\n");
    bool real = true;
    if (price.empty()) {
        price = getCommandLineValue(m_clientData, "money:", ",{}\n");
        real = false;
    }
    if (!price.empty()) {
        const int needed = Utils::textInt(price);
        World* world = World::getInstance();
        const UserVO* user = world ? world->getUserVO() : nullptr;
        // Without a user the balance is 0, so a positive price is refused.
        const int balance = user ? (real ? user->getReal() : user->getMoney()) : 0;
        // A balance equal to the price is enough: 100 pays for 100, 99 does not.
        if (balance < needed) {
            if (auto gui = actionDialogGui()) {
                std::list<GUIAlertButtonWithTag> buttons;
                buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Red", -255);
                buttons.emplace_back(nullptr, localize(std::string("Банк")), "Green", MainGUI::kOpenBankTag);
                gui->showAlert(localize(std::string("Сражение")),
                               localize(std::string("Недостаточно денег для повышения ставки. Воспользуйтесь банком "
                                                    "для пополнения своего счета.")),
                               buttons, false, true, {});
            }
            return;
        }
    }
    std::map<std::string, std::string> inputs;
    if (m_nickEdit) inputs["nick"] = m_nickEdit->getText();
    // A default BaseUser stands for "no player concerned".
    const BaseUser user = m_confirmUser ? m_confirmUser->getUser() : BaseUser();
    ScriptClient::processAction(m_token, inputs, user);
}

// Works on an empty dialog as well, since both setup() and onClose() call it. The token, client
// data and question are kept until the next setup() overwrites them.
void GUIActionDialog::reset() {
    // The field gives up the keyboard while it still exists; its row is emptied just below.
    if (m_nickEdit) m_nickEdit->detachWithIME();
    m_buttonBar->removeAllChildren(true);
    m_checkRow->removeAllChildren(true);
    m_nickRow->removeAllChildren(true);
    m_applyButton.reset();
    m_cancelButton.reset();
    m_neverShowCheckBox.reset();
    m_nickEdit.reset();
    m_text->setText(std::string());
    // The player sits directly in the content beside the permanent rows, so it is removed by
    // itself instead of clearing the whole frame.
    if (m_confirmUser) m_content->removeChild(m_confirmUser, true);
    m_confirmUser.reset();
    m_applied = false;
}

void GUIActionDialog::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIActionDialog::onOpen() {
    // Laid out first, so that the top edge is placed with the final height.
    updateLayout();
    if (auto gui = actionDialogGui()) setPosition(gui->getWidth() / 2, gui->getHeight(), 17);
    GUIWindow2::onOpen();
}

void GUIActionDialog::onClose() {
    // Only an applied action is remembered: Cancel and the close control forget the tick.
    if (m_applied && m_neverShowCheckBox && m_neverShowCheckBox->isChecked()) m_suppressedActions.insert(m_clientData);
    GUIWindow2::onClose();
    // Comes last, because the test above needs the box and m_applied, and both are cleared here.
    reset();
}

void GUIActionDialog::closeDialog() {
    auto gui = actionDialogGui();
    // Falls back to a direct close when there is no main screen or it reports that it closed
    // nothing.
    if (!gui || !gui->closeModule(kActionWindowName)) close();
}

void GUIActionDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
    if (code != kUiClicked || !sender) return;
    if (m_cancelButton && sender == m_cancelButton.get()) {
        closeDialog();
    } else if (m_applyButton && sender == m_applyButton.get()) {
        // The order matters: apply() reads widgets that closing destroys, and onClose() reads
        // m_applied.
        apply();
        m_applied = true;
        closeDialog();
    }
}
