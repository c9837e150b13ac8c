/*
 * Collects a punishment for a nick, either from a ready template or, for holders of the extra
 * right, from separately chosen parts, and sends it. buildChooser() creates the controls, whose
 * callbacks lead to the select methods; these keep m_type, m_moneyType and m_templateId in step
 * with the boxes, the reason field and the money widget. validateAndSend() checks the form and
 * asks for confirmation when the buy-out is 0, then sendPunishment() chooses the long or the short
 * request. The right is read anew when the form is built and when it is sent.
 */
#include "modules/moderation/GUIPrisonPage.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Keys into four kinds of bag: the user's access rights, punishment types, money types and
// templates. A template refers to its type and currency by id, and the matching record then gives
// the code that the page stores and sends.
constexpr PropertyBag::Field kSuperGuardRight = 3;
constexpr PropertyBag::Field kPunishTypeCode = 0;
constexpr PropertyBag::Field kPunishTypeTitle = 2;
constexpr PropertyBag::Field kMoneyTypeTitle = 1;
constexpr PropertyBag::Field kMoneyTypeCode = 2;
constexpr PropertyBag::Field kTplId = 0;
constexpr PropertyBag::Field kTplType = 1;
constexpr PropertyBag::Field kTplReason = 2;
constexpr PropertyBag::Field kTplBuyout = 3;
constexpr PropertyBag::Field kTplMoneyType = 4;

// A missing number reads as 0, which m_type and m_templateId also use for "nothing chosen".
int punishInt(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) ? bag.getInt(field) : 0; }
std::string punishText(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}

// The code of the real currency is looked up by name in the world's enum, so no number is fixed
// here; without a world it is 0.
int realMoneyValue() {
    World* world = World::getInstance();
    return world ? world->getEnumValue("moneyType", "real") : 0;
}

/// A section of the left column: its caption on the left, its row of boxes on the right.
std::shared_ptr<GUIFrame> punishSection(const std::string& caption, int width, std::shared_ptr<GUIFrame>& row) {
    auto section = GUIFrame::create(width, 0);
    section->setLayout(GUIFrame::kLayoutJustified, 0);
    section->setAutoHeight(true);
    section->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    auto label = GUILabel::create(caption, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    section->addChild(label, 0.f, 0);
    row = GUIFrame::create(0, 0);
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    section->addChild(row, 0.f, 0);
    return section;
}

}  // namespace

GUIPrisonPage::GUIPrisonPage() : GUIModerationForm(Utils::localizeText("Наложить наказание")) {}

GUIPrisonPage::~GUIPrisonPage() = default;

// The right counts only when the field is present and true; no world, no user or no field all mean
// no.
bool GUIPrisonPage::hasSuperGuard() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    return user && user->getAccess().count(kSuperGuardRight) && user->getAccess().getBool(kSuperGuardRight);
}

void GUIPrisonPage::buildChooser(const std::shared_ptr<GUIFrame>& leftColumn, const std::shared_ptr<GUIListPanel>& list) {
    World* world = World::getInstance();
    if (!world) return;
    // Only the reason field of "Своя причина" is typed into.
    if (m_reasonEdit) m_reasonEdit->setInteractive(false);
    const bool super = hasSuperGuard();
    leftColumn->setLayout(kLayoutVertical, 0);
    leftColumn->setLayoutAlign(kAlignCenterX | kAlignTop);
    const int width = leftColumn->getInnerWidth();

    std::shared_ptr<GUIFrame> typeRow, moneyRow;
    auto typeSection = punishSection(Utils::localizeText("Тип") + ":", width, typeRow);
    auto moneySection = punishSection(Utils::localizeText("Выкуп") + ":", width, moneyRow);
    if (super) {
        for (const auto& entry : world->getPunishmentTypes()) {
            const int code = punishInt(entry.second.m_fields, kPunishTypeCode);
            auto box = Gui::Default::createYellowCheckBoxWithAction(punishText(entry.second.m_fields, kPunishTypeTitle),
                                                                     [this, code](bool on) {
                                                                         // Switching a box off is ignored, and so is a
                                                                         // callback raised while refreshBoxes() is setting
                                                                         // the checks; otherwise that refresh could start
                                                                         // another selection.
                                                                         if (on && !m_refreshing) selectType(code);
                                                                     });
            typeRow->addChild(box, 0.f, 0);
            m_typeBoxes.emplace_back(code, box);
        }
        for (const auto& entry : world->getMoneyTypes()) {
            const int code = punishInt(entry.second.m_fields, kMoneyTypeCode);
            auto box = Gui::Default::createYellowCheckBoxWithAction(punishText(entry.second.m_fields, kMoneyTypeTitle),
                                                                     [this, code](bool on) {
                                                                         if (on && !m_refreshing) selectMoneyType(code);
                                                                     });
            moneyRow->addChild(box, 0.f, 0);
            m_moneyTypeBoxes.emplace_back(code, box);
        }
    }
    // The inner rows are laid out before the sections that hold them, because a section's height
    // depends on its row. Without the right the rows are empty and only the captions show.
    for (const auto& row : {typeRow, moneyRow}) row->updateLayout();
    typeSection->updateLayout();
    moneySection->updateLayout();
    m_buyoutMoney = GUIMoney::create(true, true, nullptr);
    // Top to bottom: type, buy-out, the amount (the layout stacks from the bottom).
    leftColumn->addChild(m_buyoutMoney, 0.f, 0);
    leftColumn->addChild(moneySection, 0.f, 0);
    leftColumn->addChild(typeSection, 0.f, 0);

    const int itemWidth = list->getItemWidth();
    // Without "superGuard" only a template can be sent: the short form carries no own reason.
    if (super) {
        auto own = Gui::Default::createTabCaptionButton(Utils::localizeText("Своя причина"), [this] { useOwnReason(); });
        list->addItem(own);
        // The id -1 marks the own reason, apart from the template ids in the same list.
        m_listButtons.emplace_back(-1, own);
    }
    const int real = realMoneyValue();
    for (const auto& entry : world->getPunishmentTpls()) {
        const PropertyBag& tpl = entry.second.m_fields;
        // Without the right, templates with a buy-out in the real currency are left out of the
        // list.
        if (!super && punishInt(tpl, kTplMoneyType) == real) continue;
        const int id = punishInt(tpl, kTplId);
        auto button = Gui::Default::createTabCaptionButton(fitCaption(punishText(tpl, kTplReason), itemWidth),
                                                           [this, id] { selectTemplate(id); });
        list->addItem(button);
        m_listButtons.emplace_back(id, button);
    }
}

// Makes the boxes act as one exclusive choice. With codes 1, 2, 3 and 2 chosen, box 2 is checked
// and locked, so a click cannot clear it, while 1 and 3 are unchecked and open to clicks. A code
// that matches no box leaves them all unchecked. The flag is raised for the whole loop because the
// box callbacks test it.
void GUIPrisonPage::refreshBoxes(std::list<Box>& boxes, int chosen) {
    m_refreshing = true;
    for (auto& [code, box] : boxes) {
        box->setChecked(code == chosen);
        box->setInteractive(code != chosen);
    }
    m_refreshing = false;
}

void GUIPrisonPage::selectType(int code) {
    m_type = code;
    refreshBoxes(m_typeBoxes, m_type);
}

// Changing the currency also sets the amount to 0 in the new one, so a caller that has an amount
// to show must set it after this call.
void GUIPrisonPage::selectMoneyType(int code) {
    m_moneyType = code;
    if (m_buyoutMoney) {
        if (code == realMoneyValue())
            m_buyoutMoney->setReal(0);
        else
            m_buyoutMoney->setMoney(0, false);
    }
    refreshBoxes(m_moneyTypeBoxes, m_moneyType);
}

void GUIPrisonPage::useOwnReason() {
    if (!m_reasonEdit) return;
    // The field was locked by buildChooser() or by an earlier template, so it is opened before it
    // takes the keyboard.
    m_reasonEdit->setInteractive(true);
    m_reasonEdit->setText(std::string());
    m_reasonEdit->attachWithIME();
    // Here -1 means an own reason, while 0 would mean that nothing has been chosen yet.
    m_templateId = -1;
}

// Fills the whole form from one template: reason, type, currency and amount. An id that is not in
// the table leaves the form untouched.
void GUIPrisonPage::selectTemplate(int templateId) {
    World* world = World::getInstance();
    if (!world) return;
    const auto& tpls = world->getPunishmentTpls();
    const auto it = tpls.find(templateId);
    if (it == tpls.end()) return;
    const PropertyBag& tpl = it->second.m_fields;
    m_templateId = punishInt(tpl, kTplId);
    if (m_reasonEdit) {
        m_reasonEdit->setText(punishText(tpl, kTplReason));
        // The keyboard is released before the field is locked, in case an own reason was being
        // typed.
        if (m_reasonEdit->isAttached()) m_reasonEdit->detachWithIME();
        m_reasonEdit->setInteractive(false);
    }
    // m_type is set even when there are no type boxes to refresh, because validateAndSend()
    // demands a type from every sender. A template whose type is unknown leaves the earlier m_type
    // in place.
    if (const PunishmentType* type = world->getPunishmentType(punishInt(tpl, kTplType))) {
        m_type = punishInt(type->m_fields, kPunishTypeCode);
        refreshBoxes(m_typeBoxes, m_type);
    }
    const bool real = punishInt(tpl, kTplMoneyType) == realMoneyValue();
    if (const MoneyType* money = world->getMoneyType(punishInt(tpl, kTplMoneyType))) selectMoneyType(punishInt(money->m_fields, kMoneyTypeCode));
    // This has to follow selectMoneyType(), which sets the amount to 0. For a template with a
    // game-money buy-out of 500 the widget gets 0 and then 500; the other way round it would end
    // at 0.
    if (m_buyoutMoney) {
        if (real)
            m_buyoutMoney->setReal(punishInt(tpl, kTplBuyout));
        else
            m_buyoutMoney->setMoney(punishInt(tpl, kTplBuyout), false);
    }
}

int GUIPrisonPage::getBuyoutAmount() const {
    if (!m_buyoutMoney) return 0;
    // The greater of the two amounts counts: real 0 and game 500 give 500, real 250 and game 0
    // give 250. The amount does not say which currency it is in; m_moneyType is sent beside it.
    return std::max(m_buyoutMoney->getReal(), m_buyoutMoney->getMoney());
}

void GUIPrisonPage::onSend() { validateAndSend(); }

// Stops at the first check that fails, so staff see one message at a time: nick, then type, then
// reason. A buy-out other than 0 is sent at once; 0 asks first, and without the main GUI to ask
// through, nothing is sent.
void GUIPrisonPage::validateAndSend() {
    if (nickText().empty()) return supportAlert(Utils::localizeText("Введите имя пользователя"));
    if (m_type == 0) return supportAlert(Utils::localizeText("Выберите тип наказания"));
    if (reasonText().empty() && m_templateId == 0)
        return supportAlert(Utils::localizeText("Введите причину наказания"));
    if (getBuyoutAmount() != 0) return sendPunishment();
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (!gui) return;
    // A collapse or expand of the window rebuilds its pages while the alert shows.
    std::weak_ptr<GUIPrisonPage> page = std::static_pointer_cast<GUIPrisonPage>(getSharedPtr());
    gui->showAlert(Utils::localizeText("Внимание"),
                   Utils::localizeText("Вы уверены, что хотите наложить наказание без права выкупа?"),
                   {GUIAlertButtonWithTag(
                        [page] {
                            // The form is read at this moment, not when the alert was opened, so
                            // the request carries the values the page holds at the click.
                            if (auto self = page.lock()) self->sendPunishment();
                        },
                        Utils::localizeText("Да"), "Green", 0),
                    GUIAlertButtonWithTag(nullptr, Utils::localizeText("Отмена"), "Red", 0)},
                   false, true, nullptr);
}

// Does not repeat the checks of validateAndSend(), which is the way in from the send button. It
// returns before touching the button when there is no world or user, so the button stays usable if
// nothing was sent.
void GUIPrisonPage::sendPunishment() {
    World* world = World::getInstance();
    if (!world || !world->getUserVO()) return;
    const std::string nick = nickText();
    if (m_sendButton) m_sendButton->setInteractive(false);
    // With the right, the request carries type, currency, amount, reason and template id. Without
    // it, only the nick and the template id go out, so the other values on the form have no effect
    // on the request.
    const int seq = hasSuperGuard()
                        ? ScriptClient::setPunishment(nick, m_type, m_moneyType, getBuyoutAmount(), reasonText(), m_templateId)
                        : ScriptClient::setPunishment(nick, m_templateId);
    startWaiting(seq);
}

// Releases the widgets and sets the choices back to 0, so a rebuilt form is refused until a type
// is chosen again, directly or through a template.
void GUIPrisonPage::clearOwnContent() {
    m_buyoutMoney.reset();
    m_typeBoxes.clear();
    m_moneyTypeBoxes.clear();
    m_listButtons.clear();
    m_type = 0;
    m_templateId = 0;
    m_moneyType = 0;
}
