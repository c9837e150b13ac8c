/*
 * Lays out the account's character page and keeps its parts in step with the character list.
 * refresh() reloads the list from the host's account, then decides between the list and the
 * no-characters message and fits the heights and the e-mail. The list calls back into
 * selectCharacter(), which shows or hides the enter button, and both that button and the Return
 * key end in enter(). Requests and page changes go to the host, which may be null.
 */
#include "gui/GuiUnits.h"
#include "modules/login/pages/Users.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/UsersList.h"

namespace Modules::Login::Page::Users {

namespace {

const char* const kLargeFont = "static/data/font/large.fnt";

}  // namespace

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Войдите одним из своих персонажей:")) {
    build();
}

Frame::~Frame() {
    // The listener was registered as a raw pointer, so it has to be taken out before the page is
    // gone.
    Model::getInstance()->removeListener(BusEvent::kEnterReleased, this);
}

void Frame::build() {
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x14);
    const int inner = getInnerWidth();
    auto accountRow = buildAccountRow(inner);
    // Comes after buildAccountRow(), which creates m_emailLabel. The blank is a placeholder until
    // fitEmail() sets the address.
    m_emailLabel->setText(" ", Gui::getRemainingWidth(m_emailLabel), 0, true);

    m_listPanel = ListPanel::create(this, inner, 0);

    m_emptyFrame = GUIFrame::create(inner, 0);
    m_emptyFrame->setLayout(kLayoutVertical, 0);
    m_emptyFrame->setLayoutAlign(0x11);
    m_emptyFrame->setVisible(false);
    auto message = GUILabel::create(
        localize("В вашем аккаунте нет ни одного персонажа. Создайте персонажа прежде, чем начать игру."),
        kLargeFont, m_emptyFrame->getInnerWidth(), 1, false);
    message->setColor(Gui::getNamedColor("standart"));
    m_emptyFrame->addChild(message);

    const ButtonBar bar = createButtonBar(
        inner, ButtonSpec{true, localize("Создать персонажа"), [this] { createCharacter(); }, false},
        ButtonSpec{true, localize("Войти в игру"), [this] { enter(); }, true}, false);
    m_createButton = bar.left;
    m_enterButton = bar.right;
    // Nothing is chosen yet, so there is no character to enter with.
    m_enterButton->setVisible(false);

    // The first child added lies lowest: the buttons end up at the bottom and the account row at
    // the top.
    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_emptyFrame);
    addChild(m_listPanel);
    addChild(createSeparator(inner));
    addChild(accountRow);
    // Registered last, when the members that onEvent() reads exist.
    Model::getInstance()->addListener(BusEvent::kEnterReleased, this);
}

std::shared_ptr<GUIFrame> Frame::buildAccountRow(int width) {
    auto row = GUIFrame::create(width, 0);
    row->setLayout(kLayoutHorizontal, 0);
    row->setLayoutAlign(6);
    row->setAutoHeight(true);
    m_accountColumn = GUIFrame::create();
    m_accountColumn->setLayout(kLayoutVertical, 0);
    m_accountColumn->setLayoutAlign(0x11);
    m_accountColumn->setAutoHeight(true);
    auto caption = GUILabel::create(localize("Аккаунт") + ": ", kLargeFont, 0, 0, false);
    caption->setColor(Gui::getNamedColor("standart"));
    m_emailLabel = GUILabel::create(" ", kLargeFont, 0, 0, false);
    m_emailLabel->setColor(Gui::getNamedColor("green"));
    // Added before the caption so that the address stands below it.
    m_accountColumn->addChild(m_emailLabel);
    m_accountColumn->addChild(caption);

    Detail::FrameBase* host = m_host;
    auto textButton = [](const std::string& caption, std::function<void()> action) {
        auto button = createLightYellowTextButton(caption, std::move(action));
        // A fixed width keeps both buttons equal however long their translated captions are.
        button->setAutoWidth(false);
        button->setWidth(Gui::Units::S(240.f));
        return button;
    };
    m_manageButton = textButton(localize("Управление"), [host] {
        if (host) host->showManagePage();
    });
    m_logoutButton = textButton(localize("Выход"), [host] {
        if (host) host->logout();
    });
    row->addChild(m_accountColumn);
    row->addChild(GUIFrame::create(Gui::Units::S(20.f), 0));
    row->addChild(m_manageButton);
    row->addChild(m_logoutButton);
    return row;
}

void Frame::refresh() {
    ++m_refreshes;
    m_listPanel->setVisible(true);
    m_emptyFrame->setVisible(false);
    m_enterButton->setVisible(true);
    // Reloading from a host calls selectCharacter(nullptr), which hides the enter button again.
    // That is why the visibility is set before this call and checked once more after it.
    m_listPanel->reload();
    if (m_listPanel->isEmpty()) {
        m_listPanel->setVisible(false);
        m_emptyFrame->setVisible(true);
        m_enterButton->setVisible(false);
    }
    fitList();
    // The button must not stay visible without a chosen character, whichever way the reload went.
    if (!m_listPanel->getSelectedItem()) m_enterButton->setVisible(false);
    fitEmail();
}

void Frame::fitList() {
    // Just one of the two is visible after refresh(), and that one gets the free height.
    if (m_listPanel->isEmpty())
        Gui::fillRemainingHeight(m_emptyFrame);
    else
        m_listPanel->setPanelHeight(Gui::getRemainingHeight(m_listPanel));
}

void Frame::fitEmail() {
    Gui::fillRemainingWidth(m_accountColumn);
    const std::string email = m_host ? m_host->getAccount().email : std::string();
    // Set without a limit first, so that getWidth() gives the natural width. If that is 420 and
    // the column has 300, the text is set again, limited to the remaining width.
    m_emailLabel->setText(email, 0, 0, false);
    if (m_accountColumn->getInnerWidth() < m_emailLabel->getWidth())
        m_emailLabel->setText(email, Gui::getRemainingWidth(m_emailLabel), 1, true);
}

void Frame::relayout() {
    PageBase::relayout();
    // A relayout before build() has made the list has nothing to fit.
    if (!m_listPanel) return;
    fitList();
    fitEmail();
}

void Frame::selectCharacter(const std::shared_ptr<ItemFrame>& item) {
    // A null item passes through as well: it clears the list's choice and hides the button.
    m_listPanel->selectItem(item);
    m_enterButton->setVisible(item != nullptr);
}

void Frame::createCharacter() {
    if (!m_host) return;
    // Guest mode is switched off before the next page opens.
    m_host->setGuestMode(false);
    m_host->showKindSelectPage();
}

void Frame::enter() {
    const std::shared_ptr<ItemFrame> item = m_listPanel->getSelectedItem();
    if (item && m_host) m_host->sendEnterUserRequest(item->getUserId(), item->getShardCode());
}

void Frame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Return works just while the page and the button are visible, so it can do no more than a
    // click could. The base class gets the event in either case.
    if (eventId == BusEvent::kEnterReleased && isVisible() && m_enterButton && m_enterButton->isVisible())
        enter();
    PageBase::onEvent(eventId, sender, params);
}

}  // namespace Modules::Login::Page::Users
