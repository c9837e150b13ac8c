/*
 * Shows a player the healing that another player offers him and sends back his answer. addRequest
 * stores the offer and either rebuilds an open window or opens it; opening leads through onOpen to
 * update, which reads the stored request and the player's current buffs and refills the three
 * sections. Button clicks arrive in onWidgetEvent, which sends the answer, sets m_accepted or
 * m_declined and closes. onClose then uses these flags to tell an answered offer from a window
 * that was merely closed. The injury ids gathered by update feed both the list and the self-heal
 * price, so they must be collected before either is built.
 */
#include "modules/service/healing/GUIHealRequested.h"

#include <algorithm>
#include <cmath>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUICheckBox.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/healing/HealPrices.h"
#include "protocol/events/FarmEvents.h"
#include "records/ItemTpl.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kRequestHealer = 0;    // "healRequested" "healer"
constexpr PropertyBag::Field kRequestInjuries = 1;  // "healRequested" "injuries"
constexpr PropertyBag::Field kRequestCost = 2;      // "healRequested" "cost"
// Field numbers are positions within one record type: 2 is the cost in the request but the nick in
// the healer's BaseUser.
constexpr PropertyBag::Field kRequestedNick = 2;    // BaseUser "nick"
// These two are read from the player's own buffs: the expiry goes into the price formula, the
// injury id selects the template.
constexpr PropertyBag::Field kRequestedBuffExpire = 3;
constexpr PropertyBag::Field kRequestedBuffInjury = 5;

constexpr const char* kRequestedRowTiles =
    "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
constexpr const char* kRequestedCheckTiles = "static/data/gui/tilesets/general/buttons/btn_green_green_h42_";
constexpr const char* kRequestedCheckIcon = "static/data/gui/icons/checkBigIcon.png";
constexpr const char* kRequestedCell = "static/data/gui/userInfo/cellBig.png";
constexpr const char* kRequestedSeparator = "static/data/gui/separators/horizontal_yellow.png";
constexpr int kRequestedUserWidth = 820;
constexpr int kRequestedVisibleRows = 3;

std::shared_ptr<GUILabel> requestedLabel(const std::string& text, const std::string& font) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

// Rich text rather than a label, since the price lines carry a {MONEY n} tag. The width is fixed;
// the height starts at 0 and follows the text.
std::shared_ptr<GUICustomRichTextView> requestedText(int width, const std::string& text) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    view->setAutoHeight(true);
    view->pushStyle(RichTextStyle(true, Gui::getNamedColor("standart"), Gui::getNormalFontPath()));
    view->setText(text);
    return view;
}

}  // namespace

GUIHealRequested::GUIHealRequested()
    : RecordableWindow<GUIWindow2>("GUIHealRequested", "healRequestedWindow", 1, 0) {
    setTitle(localize(std::string("Лечение")), 1);
    setLayout(kLayoutVertical, S(20.f));
    setAutoWidth(true);
    setAutoHeight(true);

    // The frames are created once and kept, and update replaces only their children. The list and
    // both buttons, in contrast, are new objects after each update.
    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setPadding(S(30.f), S(10.f), S(30.f), S(10.f));
    m_header = GUIFrame::createAutoSized();
    m_header->setLayout(kLayoutVertical, S(10.f));
    m_prices = GUIFrame::createAutoSized();
    m_prices->setLayout(kLayoutVertical, S(10.f));
    m_buttons = GUIFrame::createAutoSized();
    m_buttons->setLayout(kLayoutHorizontal, S(10.f));
    // A vertical frame stacks from the bottom: the buttons first, the header last (on top).
    m_content->addChild(m_buttons);
    m_content->addChild(m_prices);
    m_content->addChild(m_header);
    addChild(m_content);
}

GUIHealRequested::~GUIHealRequested() = default;

void GUIHealRequested::addRequest(const std::shared_ptr<HealRequested>& request) {
    logCall("addRequest");
    m_request = request;
    // An open window takes the new offer at once; opening runs the same rebuild.
    if (isOpen())
        update();
    else
        open();
}

std::string GUIHealRequested::healerNick() const {
    if (!m_request) return std::string();
    return m_request->m_fields.get<BaseUser>(kRequestHealer).m_fields.getString(kRequestedNick);
}

int GUIHealRequested::getCost() const {
    return m_request ? m_request->m_fields.getInt(kRequestCost) : 0;
}

void GUIHealRequested::update() {
    // Turns the keys of the offer into injury ids through the player's own buffs. A key without a
    // matching buff is left out of the list and of the self-heal price, while the healer's cost
    // stays as sent. With offer keys 5, 7 and 9 and buffs 5 and 9, two rows appear.
    m_injuryIds.clear();
    if (const UserVO* user = World::getInstance()->getUserVO(); user && m_request) {
        const auto& buffs = user->getBuffs();
        for (const auto& entry : m_request->m_fields.get<AmfLongMap<int>>(kRequestInjuries)) {
            const auto buff = buffs.find(static_cast<int>(entry.first));
            if (buff != buffs.end())
                m_injuryIds.push_back(buff->second.m_fields.getInt(kRequestedBuffInjury));
        }
    }
    // An earlier update left the sections at a fixed width; auto width has to be restored so that
    // the new content is measured by its own size.
    for (const auto& section : {m_header, m_prices, m_buttons}) {
        section->setAutoWidth(true);
        section->removeAllChildren(true);
    }
    // A rebuilt window counts as unanswered. A flag left over from an earlier offer would keep
    // onClose from sending the refusal.
    m_accepted = false;
    m_declined = false;

    // Has to run before the header is filled, because it replaces m_list with a new panel.
    buildList();
    const BaseUser healer = m_request ? m_request->m_fields.get<BaseUser>(kRequestHealer) : BaseUser();
    auto separator =
        GUISeparator::create(kRequestedSeparator, S(static_cast<float>(kRequestedUserWidth)), false);
    // Stacked from the bottom: the separator, the list, the caption, the healer's line on top.
    m_header->addChild(separator);
    m_header->addChild(m_list);
    m_header->addChild(requestedLabel(localize(std::string("предлагает излечить вас от")) + ":",
                                      Gui::getNormalBoldFontPath()));
    m_header->addChild(GUIChatUser::create(healer, 0, Gui::getNormalFontPath(),
                                           S(static_cast<float>(kRequestedUserWidth)), 0));
    updatePrices();

    auto accept = Gui::Default::createLightGreenTextButton(localize(std::string("Согласиться")));
    auto decline = Gui::Default::createLightGreenTextButton(localize(std::string("Отказаться")));
    accept->setTarget(this, 0);
    decline->setTarget(this, 0);
    // Kept as members because onWidgetEvent recognises the buttons by comparing pointers.
    m_acceptButton = accept;
    m_declineButton = decline;
    // Equal orders keep the adding order: accept on the left.
    m_buttons->addChild(m_acceptButton);
    m_buttons->addChild(m_declineButton);

    // Two passes: at auto width the content grows to its widest section, then each section is
    // fixed to the content's inner width and laid out again. Sections of 820, 820 and 300 thus all
    // end up 820 wide, and the buttons are arranged over the full width.
    for (const auto& section : {m_header, m_prices, m_buttons}) section->updateLayout();
    m_content->updateLayout();
    for (const auto& section : {m_header, m_prices, m_buttons}) {
        section->setAutoWidth(false);
        section->setWidth(m_content->getInnerWidth());
        section->updateLayout();
    }
    m_content->updateLayout();
    updateLayout();
}

// Builds a new list with one row per collected id and measures the rows on the way, since the
// panel is sized from the widest and the highest of them.
void GUIHealRequested::buildList() {
    m_list = GUIListPanel::create(false, false);
    m_list->setSpacing(S(10.f));
    World* world = World::getInstance();
    int rowWidth = 0;
    int rowHeight = 0;
    for (int injuryId : m_injuryIds) {
        // May be null. The row is added all the same, with an empty title and no item in its cell,
        // so that the rows keep matching m_injuryIds.
        const ItemTpl* tpl = Healing::findOwnInjuryItemTpl(injuryId);
        auto row = GUIFrame::createAutoSized();
        row->setLayout(kLayoutHorizontal, S(10.f));
        row->setLayoutAlign(kAlignLeft | kAlignCenterY);
        row->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
        if (auto tiles = Tileset::create(0, kRequestedRowTiles, 8)) row->addDecoration(tiles);

        auto check = std::make_shared<GUICheckBox>(kRequestedCheckTiles, kRequestedCheckIcon);
        check->init();
        // The tick is only a display: the box has no target, and the offer is accepted or refused
        // as a whole, by the healer's nick.
        check->setTarget(nullptr, 0);
        check->setChecked(true);
        auto cell = GUIItemCell::create(kRequestedCell, "attack", Gui::getItemInfoOverlayPath());
        if (tpl) cell->setItemId(tpl->m_fields.getInt(ItemTplBase::kId), 0.f);
        auto title = requestedLabel(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                    Gui::getNormalBoldFontPath());
        if (tpl)
            if (const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
                title->setColor(Gui::readableOn(Utils::colorFromInt(quality->getColor().value),
                                                Gui::kYellowOrangePanelFace));
        // A horizontal row lays equal orders out left to right in adding order.
        row->addChild(check);
        row->addChild(cell);
        row->addChild(title);
        row->updateLayout();
        rowWidth = std::max(rowWidth, row->getWidth());
        rowHeight = std::max(rowHeight, row->getHeight());
        m_list->addItem(row);
    }
    // At most three rows set the height, though every row is added. With a spacing of 10 and rows
    // 60 high, five injuries give (10 + 60) * 3 = 210 and two give 140; no injuries give a size of
    // 0 by 0.
    const int shown = std::min(static_cast<int>(m_injuryIds.size()), kRequestedVisibleRows);
    m_list->setSize(rowWidth, (S(10.f) + rowHeight) * shown);
}

void GUIHealRequested::updatePrices() {
    m_prices->removeAllChildren(true);
    // The section has just been emptied, so its own width may be too small to lay out text; the
    // user line's width serves as the lower bound.
    const int width = std::max(m_prices->getInnerWidth(), S(static_cast<float>(kRequestedUserWidth)));
    const std::string self = formatString(localize(std::string("Самому можно излечиться за")) + ":%s",
                                          "{MONEY " + std::to_string(getSelfHealPrice()) + "}");
    const std::string offer = formatString(localize(std::string("Лекарь предлагает излечиться за")) + ":%s",
                                           "{MONEY " + std::to_string(getCost()) + "}");
    // Stacked from the bottom: the separator lowest, the healer's offer above it, the self-heal
    // price on top.
    m_prices->addChild(GUISeparator::create(kRequestedSeparator, width, false));
    m_prices->addChild(requestedText(width, offer));
    m_prices->addChild(requestedText(width, self));
    m_prices->updateLayout();
}

int GUIHealRequested::getSelfHealPrice() const {
    const UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    // Raw prices are summed as doubles and converted once at the end. Raw prices of 11 and 11 at a
    // multiplier of 50 give 0.5 * 22 = 11, whereas converting each one would give 5 + 5 = 10.
    double sum = 0.0;
    for (int injuryId : m_injuryIds) {
        const ItemTpl* tpl = Healing::findOwnInjuryItemTpl(injuryId);
        if (!tpl) continue;
        const BuffData* buff = user->findBuffByItemTpl(tpl->m_fields.getInt(ItemTplBase::kId));
        // A buff that is no longer found is priced with an expiry of 0 instead of being skipped;
        // only a missing template drops the injury from the sum.
        const double expire = buff ? buff->m_fields.getDouble(kRequestedBuffExpire) : 0.0;
        sum += Healing::rawInjuryPrice(expire, injuryId, tpl);
    }
    return Healing::toPrice(Healing::ownHealMult() / 100.0 * sum);
}

bool GUIHealRequested::checkMoney(int amount) const {
    return Healing::checkHealMoney(amount);
}

void GUIHealRequested::onOpen() {
    // The content is rebuilt before the window is centred. A later offer to an open window runs
    // update alone and does not set the position again.
    update();
    RecordableWindow<GUIWindow2>::onOpen();
    const cocos2d::CCSize screen = MainGUI::screenSize();
    setPosition(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height) / 2,
                kAlignCenterX | kAlignCenterY);
}

void GUIHealRequested::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // Closed without an answer (its close control, or the modules closing): a refusal.
    if (m_request && !m_accepted && !m_declined) {
        // Set before sending, so that a further onClose for the same offer finds it answered and
        // sends nothing.
        m_declined = true;
        ScriptClient::declineHealRequest(healerNick());
    }
}

void GUIHealRequested::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (sender == m_acceptButton.get()) {
            // If the money does not suffice, no flag is set and the window stays open, so the
            // player can still refuse or try again.
            if (checkMoney(getCost())) {
                ScriptClient::acceptHealRequest(healerNick());
                // The flag must be set before close(), because onClose would otherwise send a
                // refusal after the acceptance.
                m_accepted = true;
                close();
            }
        } else if (sender == m_declineButton.get()) {
            ScriptClient::declineHealRequest(healerNick());
            m_declined = true;
            close();
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
