/*
 * Explains and requests the merging of a second account into the signed-in one. build creates the
 * text view, the character list and the buttons once; setAccounts then keeps the second account's
 * credentials and fills the text and the list. merge sends the stored credentials through the
 * host, so setAccounts has to come before it.
 */
#include "modules/login/pages/Merge.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "game/account/CrossShard.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/UsersList.h"

namespace Modules::Login::Page::Merge {

namespace {

std::string colorText(const std::string& name) {
    return Utils::colorToString(Utils::colorToInt(Gui::getNamedColor(name)), 2);
}

// Puts the text in as it stands, so peer text must go through markupPlain before it gets here.
std::string wrap(const std::string& text, const std::string& color) {
    return "<font color=" + color + ">" + text + "</font>";
}

}  // namespace

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Объединение аккаунтов")) {
    build();
}

void Frame::build() {
    setLayout(kLayoutVertical, static_cast<int>(scaleToScreen(20.f)));
    setLayoutAlign(0x14);
    const int inner = getInnerWidth();

    m_textView = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
    RichTextStyle style;
    style.setFont("static/data/font/large.fnt");
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;
    m_textView->pushStyle(style);

    // Starts with height 0; setAccounts and relayout give it the free height.
    m_listPanel = Users::ListPanel::create(nullptr, inner, 0);

    Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec next{true, localize("Далее"), [this] { merge(); }, false};
    const ButtonBar bar = createButtonBar(inner, back, next, false);

    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_listPanel);
    addChild(createSeparator(inner));
    addChild(m_textView);
}

// Resizes without rebuilding, so the accounts, the text and the list set earlier stay in place.
void Frame::relayout() {
    PageBase::relayout();
    if (m_listPanel) m_listPanel->setPanelHeight(Gui::getRemainingHeight(m_listPanel));
}

void Frame::setAccounts(const std::string& accountEmail, const std::string& email,
                        const std::string& password, const AmfLongMap<Varnok::Login::User>& users) {
    m_accountEmail = accountEmail;
    m_email = email;
    m_password = password;
    m_userCount = users.size();

    // The markup has no escape: the addresses are peer text and may open no tag or element.
    const std::string green = colorText("green");
    const std::string red = colorText("red");
    const std::string other = RichText::markupPlain(email);
    const std::string own = RichText::markupPlain(accountEmail);
    // The placeholders are filled in order, the second account first and the signed-in one second;
    // a translation has to keep that order. The line after the break names the second account
    // again, in red, as the one to be deleted.
    m_text = formatString(localize("Все персонажи с аккаунта %s будут перенесены на аккаунт %s."),
                          wrap(other, green), wrap(own, green)) +
             "<br>" + wrap(formatString(localize("Аккаунт %s будет удалён."), other), red);
    if (m_textView) m_textView->setText(m_text);

    if (m_listPanel) {
        // Measured after the text is set, because the text's height decides how much is left for
        // the list.
        m_listPanel->setPanelHeight(Gui::getRemainingHeight(m_listPanel));
        m_listPanel->setUsers(users, true);
    }
}

// Takes only the e-mail from the account record and leaves the rest to the other overload.
void Frame::setAccounts(const Varnok::Login::Account& account, const std::string& email,
                        const std::string& password, const AmfLongMap<Varnok::Login::User>& users) {
    setAccounts(account.email, email, password, users);
}

void Frame::merge() {
    if (!m_host) return;
    // The shard code is read when the request is sent, not when the accounts were set.
    m_host->sendMergeAccountRequest(m_email, m_password, getShardList().getSelectedCode());
}

}  // namespace Modules::Login::Page::Merge
