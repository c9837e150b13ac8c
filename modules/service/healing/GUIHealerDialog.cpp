/*
 * Lets a healer choose which of another player's injuries to treat and either ask a sum for it or
 * heal for free. requestHealInfo sends the query and starts listening; onEvent accepts the reply
 * with the matching sequence number, stores its data, and has fill build both halves before the
 * window opens. Each click on a treatable row recomputes the costs, then the suggested sum, then
 * the profit, and this order matters because each step reads the result of the one before. An
 * offer goes out directly with the asked sum, while free healing first passes through a
 * confirmation and then sends a sum of 0.
 */
#include "modules/service/healing/GUIHealerDialog.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/healing/HealPrices.h"
#include "modules/service/healing/InjuryCheckBox.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "data/AchievementToItemRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kHealerNickField = 2;    // BaseUser "nick"
constexpr PropertyBag::Field kHealerTaxField = 30;    // settings "injuryHealTax"
constexpr PropertyBag::Field kHealerRankQuality = 1;  // "healRanks" "quality"
constexpr const char* kHealerSeparatorH = "static/data/gui/separators/horizontal_yellow.png";
constexpr const char* kHealerSeparatorV = "static/data/gui/separators/vertical_yellow.png";
constexpr const char* kHealerSumTiles = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
constexpr int kHealerUserWidth = 820;
constexpr std::uint32_t kHealerCentreLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;      // 6
constexpr std::uint32_t kHealerTopLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;             // 20
constexpr std::uint32_t kHealerBottomCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33

// With the default width of 0 the label takes the width of its text, which updateCosts uses to
// measure the captions.
std::shared_ptr<GUILabel> healerLabel(const std::string& text, const std::string& font, int width = 0) {
    auto label = GUILabel::create(text, font, width, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

std::shared_ptr<GUICustomRichTextView> healerText(const std::string& text, int width, bool bold) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    view->setAutoHeight(true);
    view->pushStyle(RichTextStyle(true, Gui::getNamedColor("standart"),
                                  bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath()));
    view->setText(text);
    return view;
}

// Reads one event parameter without throwing: the pointer form of any_cast yields null on a type
// mismatch, so a missing key and a wrong type both end in the fallback. T comes from the fallback
// and must be exactly the stored type; a value stored as a long is not found through an int
// fallback.
template <class T>
T healerParam(const EventParams& params, const char* key, T fallback) {
    const auto found = params.find(key);
    if (found == params.end()) return fallback;
    const T* value = boost::any_cast<T>(&found->second);
    return value ? *value : fallback;
}

// Fixed width, height growing with the content. A vertical section aligns its children to the
// left, a horizontal one centres them.
std::shared_ptr<GUIFrame> healerSection(int spacing, bool horizontal, int width) {
    auto section = GUIFrame::create(width, 0);
    section->setAutoHeight(true);
    section->setLayout(horizontal ? GUIFrame::kLayoutHorizontal : GUIFrame::kLayoutVertical, spacing);
    section->setLayoutAlign(horizontal ? GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY
                                       : kHealerCentreLeft);
    return section;
}

}  // namespace

GUIHealerDialog::GUIHealerDialog() : RecordableWindow<GUIWindow2>("GUIHealerDialog", "healerDialog", 3, 0) {}

GUIHealerDialog::~GUIHealerDialog() {
    // The model was given a raw pointer to this dialog, so the registration must not outlive it,
    // even if the dialog is destroyed while still waiting for a reply.
    Model::getInstance()->removeListener(BusEvent::kHealInfo, this);
}

void GUIHealerDialog::init() {
    RecordableWindow<GUIWindow2>::init();
    setSubtitle(localize(std::string("Лечение игрока")));
    fitToScreen(2.0f);
    setHelpVisible(true);
    setLayout(kLayoutHorizontal, 0);

    // Read after fitToScreen, since the halves are cut from the final inner size.
    const int width = getInnerWidth();
    const int height = getInnerHeight();
    m_left = GUIFrame::create(width / 2, height);
    m_left->setLayout(kLayoutHorizontal, 0);
    m_left->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    m_separator = GUISeparator::create(kHealerSeparatorV, height, true);
    // The right part takes what the integer halving and the separator leave over: an inner width
    // of 1001 with a separator of 4 gives 500 on the left and 1001 - 500 - 4 = 497 here. The lower
    // bound of 0 keeps the width from going negative.
    m_right = GUIFrame::create(std::max(0, width - m_left->getWidth() - m_separator->getWidth()), height);
    m_right->setLayout(kLayoutVertical, S(60.f));
    m_right->setLayoutAlign(kHealerTopLeft);
    m_right->setPadding(S(30.f), S(10.f), S(30.f), S(10.f));
    // Taken after the padding is set, so that the sections fit between the side margins.
    const int inner = m_right->getInnerWidth();
    m_statusSection = healerSection(S(10.f), false, inner);
    m_costsSection = healerSection(S(10.f), false, inner);
    m_sumSection = healerSection(S(10.f), false, inner);
    m_profitSection = healerSection(S(10.f), false, inner);
    m_buttonsSection = healerSection(S(30.f), true, inner);
    // A vertical frame stacks from the bottom: the buttons lowest, the status on top.
    for (const auto& section :
         {m_buttonsSection, m_profitSection, m_sumSection, m_costsSection, m_statusSection})
        m_right->addChild(section);
    addChild(m_left);
    addChild(m_separator);
    addChild(m_right);
    updateLayout();
}

// Does not open the window; that waits for a reply that lists injuries. A repeated call overwrites
// the user and the sequence number, so a late reply to the earlier query no longer matches.
void GUIHealerDialog::requestHealInfo(const BaseUser& user) {
    m_user = user;
    const std::string& nick = user.m_fields.getString(kHealerNickField);
    logCall("requestHealInfo", nick);
    // Registered before the command is sent, so that the dialog is already listening when the
    // reply is announced.
    Model::getInstance()->addListener(BusEvent::kHealInfo, this);
    m_waiting = true;
    m_healInfoSeq = ScriptClient::healInfo(nick);
    // A refused command has no reply to wait for.
    if (m_healInfoSeq < 0) stopWaiting();
}

void GUIHealerDialog::stopWaiting() {
    m_waiting = false;
    Model::getInstance()->removeListener(BusEvent::kHealInfo, this);
}

void GUIHealerDialog::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The event is on a shared bus and may answer somebody else's query, hence the comparison of
    // sequence numbers. The fallback of -2 cannot match, because a dialog that is still waiting
    // after the command holds a number of 0 or more.
    if (eventId == BusEvent::kHealInfo && m_waiting && healerParam(params, "seq", -2) == m_healInfoSeq) {
        m_injuries = healerParam(params, "injuries", AmfLongMap<Injury>());
        m_myHealRank = healerParam(params, "myHealRank", 0);
        m_healMult = healerParam(params, "healMult", 0);
        m_healRank = healerParam(params, "healRank", 0);
        // One query takes one reply: further events of this kind are ignored until the next
        // requestHealInfo.
        stopWaiting();
        fill();
        if (!m_injuries.empty()) open();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

// Rebuilds everything from the stored reply. An empty injury list leaves the old content
// untouched, and onEvent does not open the window in that case either.
void GUIHealerDialog::fill() {
    if (m_injuries.empty()) return;
    World* world = World::getInstance();
    m_entries.clear();
    m_left->removeAllChildren(true);
    for (const auto& section :
         {m_statusSection, m_costsSection, m_sumSection, m_profitSection, m_buttonsSection})
        section->removeAllChildren(true);
    // Cleared here as well as in buildRequestedSum, which does not run when nothing can be healed;
    // the empty section would otherwise keep its panel from an earlier fill.
    m_sumSection->clearDecorations();
    m_nothingToHeal = true;
    m_costs = m_patientPrice = m_profit = 0;
    // These widgets have just been taken out of their sections. Only those of the chosen state are
    // created again, so a null pointer tells the other methods that the widget is not shown.
    m_requestedSum.reset();
    m_offerButton.reset();
    m_freeHealButton.reset();
    m_closeButton.reset();

    // One injury within the healer's own rank is enough for the full layout. Otherwise the dialog
    // shows only the list, a message and a close button.
    for (const auto& entry : m_injuries)
        if (Healing::isHealable(m_myHealRank, world->getItemTpl(entry.second.getItemTplId())))
            m_nothingToHeal = false;
    m_right->setLayoutAlign(m_nothingToHeal ? kHealerCentreLeft : kHealerTopLeft);

    m_statusLabel = healerLabel(
        m_nothingToHeal ? localize(std::string("У персонажа нет травм, которые вы могли бы вылечить!"))
                        : localize(std::string("Вы можете излечить игрока")),
        Gui::getNormalBoldFontPath(), m_statusSection->getInnerWidth());
    if (!m_nothingToHeal)
        m_statusSection->addChild(
            GUISeparator::create(kHealerSeparatorH, m_statusSection->getInnerWidth(), false));
    m_statusSection->addChild(m_statusLabel);

    auto title = GUIFrame::createAutoSized();
    title->setLayout(kLayoutHorizontal, S(20.f));
    title->setLayoutAlign(kAlignLeft | kAlignCenterY);
    title->addChild(
        healerLabel(localize(std::string("Выберите заклинания на игроке")), Gui::getLargeFontPath()));
    title->addChild(
        GUIChatUser::create(m_user, 0, Gui::getNormalFontPath(), S(static_cast<float>(kHealerUserWidth)), 0));
    title->updateLayout();
    setTitleWidget(title);

    // With nothing to heal, the section leaves the vertical stack and is placed by hand at the
    // bottom centre. The flag is set on each fill, so a later one with treatable injuries puts the
    // section back into the stack.
    m_buttonsSection->setLayoutIgnored(m_nothingToHeal);
    if (m_nothingToHeal) {
        auto close = Gui::Default::createLightGreenTextButton(localize(std::string("Закрыть")));
        close->setTarget(this, 0);
        m_closeButton = close;
        m_buttonsSection->addChild(m_closeButton);
        m_buttonsSection->updateLayout();
        m_buttonsSection->setPosition(m_right->getInnerWidth() / 2, S(20.f), kHealerBottomCentre);
    } else {
        auto offer = Gui::Default::createLightGreenTextButton(localize(std::string("Предложить лечение")));
        auto free = Gui::Default::createLightGreenTextButton(localize(std::string("Лечить бесплатно")));
        offer->setTarget(this, 0);
        free->setTarget(this, 0);
        // Both buttons get the width of the wider one, whatever the length of their localized
        // captions.
        const int wide = std::max(offer->getWidth(), free->getWidth());
        offer->setWidth(wide);
        free->setWidth(wide);
        m_offerButton = offer;
        m_freeHealButton = free;
        m_buttonsSection->addChild(m_offerButton);
        m_buttonsSection->addChild(m_freeHealButton);
        m_buttonsSection->updateLayout();
    }

    m_list = GUIListPanel::create(false, false);
    m_list->setSpacing(S(10.f));
    m_list->setSize(m_left->getInnerWidth(), m_left->getInnerHeight());
    m_left->addChild(m_list);
    // The running index counts the untreatable rows too. It is given to the row and is also its
    // key in m_entries, where onWidgetEvent looks up the tag of the clicked widget.
    int index = 0;
    for (const auto& entry : m_injuries) {
        const Injury& injury = entry.second;
        const bool healable = Healing::isHealable(m_myHealRank, world->getItemTpl(injury.getItemTplId()));
        // An untreatable injury is still listed, but its row gets no target and so cannot be
        // selected by a click.
        auto row = std::make_shared<InjuryCheckBox>(injury, index, healable ? this : nullptr,
                                                    m_list->getItemWidth());
        row->init();
        m_entries[index] = InjuryEntry{injury, row};
        m_list->addItem(row);
        ++index;
    }

    // The order is fixed: the suggested sum needs the totals from updateCosts, and the profit
    // needs both the costs and the money field.
    if (!m_nothingToHeal) {
        updateCosts();
        buildRequestedSum();
        updateProfit();
    }
    m_right->updateLayout();
    m_separator->setLength(m_right->getHeight());
    updateSelectedCount();
    m_left->updateLayout();
    updateLayout();
}

// Price of one injury, either as the healer's expense or as what the patient would pay to heal
// himself.
int GUIHealerDialog::getInjuryPrice(const Injury& injury, bool forHealer) const {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(injury.getItemTplId());
    const double raw = Healing::rawInjuryPrice(injury.getExpireTime(), injury.getInjuryId(), tpl);
    double mult = 1.0;
    if (forHealer) {
        // The healer's expense uses the multiplier of the player running this client, not the one
        // from the reply.
        mult = Healing::ownHealMult() / 100.0;
    } else if (const HealRank* rank = world->getHealRank(m_healRank);
               rank && rank->m_fields.getInt(kHealerRankQuality) >= Healing::qualityOf(tpl)) {
        // The patient's multiplier counts only if his rank covers the quality of the injury. At a
        // raw price of 200 and a multiplier of 80, a rank quality of 3 against an injury of
        // quality 2 gives 160; against quality 4, or with an unknown rank, the full 200 stays.
        mult = m_healMult / 100.0;
    }
    // Converted for each injury separately, so the totals in updateCosts are sums of whole prices.
    return Healing::toPrice(mult * raw);
}

bool GUIHealerDialog::checkMoney(int amount) const {
    return Healing::checkHealMoney(amount);
}

// Recomputes both totals from the checked rows and redraws their lines. m_costs also serves as the
// amount for the money checks, so this has to run after every change of the selection.
void GUIHealerDialog::updateCosts() {
    m_costsSection->removeAllChildren(true);
    m_costs = 0;
    m_patientPrice = 0;
    for (const auto& entry : m_entries)
        if (entry.second.row && entry.second.row->isChecked()) {
            m_costs = Healing::addPrices(m_costs, getInjuryPrice(entry.second.injury, true));
            m_patientPrice = Healing::addPrices(m_patientPrice, getInjuryPrice(entry.second.injury, false));
        }
    const std::string patientText = localize(std::string("Игрок может сам излечиться за")) + ":";
    const std::string costsText = localize(std::string("Ваши затраты на лечение")) + ":";
    // Both captions as wide as the wider one, so that the amounts line up.
    const int captionWidth = std::max(healerLabel(patientText, Gui::getNormalBoldFontPath())->getWidth(),
                                      healerLabel(costsText, Gui::getNormalBoldFontPath())->getWidth()) +
                             S(6.f);  // a label exactly as wide as its text would wrap
    auto patientCaption = healerLabel(patientText, Gui::getNormalBoldFontPath(), captionWidth);
    auto costsCaption = healerLabel(costsText, Gui::getNormalBoldFontPath(), captionWidth);
    // The amount gets what the caption and the spacing leave: 600 - 250 - 10 = 340, and never less
    // than 40 units, so that a long caption cannot push it to zero or below.
    const int amountWidth = std::max(S(40.f), m_costsSection->getInnerWidth() - captionWidth - S(10.f));
    auto line = [&](const std::shared_ptr<GUILabel>& caption, int amount) {
        auto row = GUIFrame::createAutoSized();
        row->setLayout(kLayoutHorizontal, S(10.f));
        row->setLayoutAlign(kAlignLeft | kAlignCenterY);
        row->addChild(caption);
        row->addChild(healerText("{MONEY " + std::to_string(amount) + ",1}", amountWidth, true));
        row->updateLayout();
        return row;
    };
    // Stacked from the bottom: the separator, the healer's costs, the patient's price on top.
    m_costsSection->addChild(GUISeparator::create(kHealerSeparatorH, m_costsSection->getInnerWidth(), false));
    m_costsSection->addChild(line(costsCaption, m_costs));
    m_costsSection->addChild(line(patientCaption, m_patientPrice));
    m_costsSection->updateLayout();
}

// Creates the money field anew, so a sum typed by the healer is replaced by a fresh suggestion
// whenever the selection changes.
void GUIHealerDialog::buildRequestedSum() {
    m_sumSection->removeAllChildren(true);
    const int width = m_sumSection->getInnerWidth();
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(kAlignLeft | kAlignCenterY);
    row->addChild(healerLabel(localize(std::string("Запросить сумму")) + ":", Gui::getNormalBoldFontPath()));
    // The field belongs to the dialog's own section: it never outlives the dialog.
    m_requestedSum = GUIMoney::create(true, true, [this] { updateProfit(); });
    // Suggests the middle between the healer's costs and the patient's own price: 60 and 100 give
    // 80, and an odd total loses its half, so 60 and 101 also give 80. The addition is done in
    // long long because two large int prices could overflow.
    m_requestedSum->setMoney(static_cast<int>((static_cast<long long>(m_patientPrice) + m_costs) / 2), false);
    row->addChild(m_requestedSum);
    row->updateLayout();
    // Rich text, so that the hint wraps inside the section.
    m_sumSection->addChild(healerText(
        localize(
            std::string("Чтобы заработать на лечении, запрашиваемая сумма должна превышать ваши затраты")),
        width, true));
    m_sumSection->addChild(GUISeparator::create(kHealerSeparatorH, width, false));
    m_sumSection->addChild(row);
    // Decorations are not children, so removeAllChildren does not cover them; without this call
    // each click on a row would add another panel.
    m_sumSection->clearDecorations();
    if (auto tiles = Tileset::create(0, kHealerSumTiles, 8)) m_sumSection->addDecoration(tiles);
    m_sumSection->updateLayout();
}

// Also runs as the callback of the money field. It rebuilds the profit section alone, so the field
// the healer is typing in is not destroyed under him.
void GUIHealerDialog::updateProfit() {
    m_profitSection->removeAllChildren(true);
    const int asked = m_requestedSum ? m_requestedSum->getMoney() : 0;
    m_tax = Utils::serverInt(World::getInstance()->getSettings().m_fields.getDouble(kHealerTaxField));
    // Subtracted as doubles, which avoids int overflow. An asked sum of 80 with costs of 60 and a
    // tax of 25 gives 20 * 0.75 = 15; the tax applies to the difference, not to the whole sum.
    const double difference = static_cast<double>(asked) - m_costs;
    m_profit = Healing::toPrice(difference * (1.0 - m_tax / 100.0));
    const int width = m_profitSection->getInnerWidth();
    m_profitSection->addChild(GUISeparator::create(kHealerSeparatorH, width, false));
    m_profitSection->addChild(
        healerText(localize(std::string("Запрошенная сумма после вычета затрат на лечение и налога ")) +
                       std::to_string(m_tax) + "%",
                   width, true));
    m_profitSection->addChild(healerText(formatString(localize(std::string("Ваша прибыль составит")) + ":%s",
                                                      "{MONEY " + std::to_string(m_profit) + ",1}"),
                                         width, true));
    m_profitSection->updateLayout();
    // The new texts may wrap to another height, so the whole column has to be stacked again.
    if (m_right) m_right->updateLayout();
}

// Without a treatable injury the label holds the message saying so, and it must not be
// overwritten. With two checked rows the text ends in ": 2"; with none it returns to the general
// wording.
void GUIHealerDialog::updateSelectedCount() {
    if (m_nothingToHeal || !m_statusLabel) return;
    int selected = 0;
    for (const auto& entry : m_entries)
        if (entry.second.row && entry.second.row->isChecked()) ++selected;
    m_statusLabel->setText(selected > 0 ? localize(std::string("Вы выбрали заклинаний для лечения")) + ": " +
                                              std::to_string(selected)
                                        : localize(std::string("Вы можете излечить игрока")));
}

// Returns getId() of the checked injuries, which is what healRequest is sent, and not
// getInjuryId(), which goes into the price.
std::vector<int> GUIHealerDialog::selectedInjuryIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_entries)
        if (entry.second.row && entry.second.row->isChecked()) ids.push_back(entry.second.injury.getId());
    return ids;
}

void GUIHealerDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        const std::string nick = m_user.m_fields.getString(kHealerNickField);
        if (m_offerButton && sender == m_offerButton.get()) {
            const std::vector<int> ids = selectedInjuryIds();
            // The selection is tested first, so an empty one does nothing and raises no money
            // alert. The healer must be able to cover his costs; the asked sum plays no part in
            // this check.
            if (!ids.empty() && checkMoney(m_costs)) {
                ScriptClient::healRequest(nick, ids, m_requestedSum ? m_requestedSum->getMoney() : 0);
                close();
            }
        } else if (m_freeHealButton && sender == m_freeHealButton.get()) {
            // The costs are 0 while no row is checked, so the button then asks nothing.
            if (m_costs != 0 && checkMoney(m_costs)) confirmFreeHeal();
        } else if (m_closeButton && sender == m_closeButton.get()) {
            close();
        } else if (eventId == InjuryCheckBox::kRowEventId) {
            // The click comes from the widget inside the row, so the tag finds the entry and the
            // pointer comparison confirms that it really is this row's widget.
            const auto found = m_entries.find(sender->getTag());
            // Only a row the healer may treat reports to the dialog; any other stays unselected.
            if (found != m_entries.end() && found->second.row &&
                found->second.row->getInner().get() == sender && sender->getTarget() == this) {
                // The dialog switches the row itself, and the totals are then computed from the
                // new state.
                found->second.row->setChecked(!found->second.row->isChecked());
                updateCosts();
                buildRequestedSum();
                updateProfit();
                updateSelectedCount();
            }
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

// Only asks; the request is sent from sendFreeHeal after a yes. Without a main screen there is no
// place for the question, so nothing is sent.
void GUIHealerDialog::confirmFreeHeal() {
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    Gui::Message::MessageParams params;
    params.title = localize(std::string("Лечение"));
    params.content = healerText(
        localize(std::string("Вы уверены, что хотите излечить игрока себе в убыток?")), S(600.f), false);
    params.yesCaption = localize(std::string("Да"));
    params.noCaption = localize(std::string("Нет"));
    // The message may still be open when the dialog is gone. A weak pointer neither keeps the
    // dialog alive nor dangles: a yes that comes too late finds nothing to lock and has no effect.
    // The cast back is valid because the pointer was taken from this object.
    std::weak_ptr<GUIWidget> weak = getSharedPtr();
    params.onYes = [weak] {
        if (auto self = weak.lock()) static_cast<GUIHealerDialog*>(self.get())->sendFreeHeal();
    };
    gui->showMessage(params);
}

// The selection is read when the player confirms, not when the button was clicked, and an empty
// one sends nothing. The sum of 0 is what makes the request a free one.
void GUIHealerDialog::sendFreeHeal() {
    const std::vector<int> ids = selectedInjuryIds();
    if (ids.empty()) return;
    ScriptClient::healRequest(m_user.m_fields.getString(kHealerNickField), ids, 0);
    close();
}
