/*
 * Shows a clan house's chest and, in the clan's main house, its treasury with a small form for
 * putting money in or taking it out. m_mode drives the form: Overview shows the mode buttons, a
 * click on one moves to a deposit or withdrawal with an amount entry, and the transfer button
 * checks the amount, sends it and returns to Overview. setup redraws everything for the stored
 * house and mode, and the bus runs it again when user or clan data change. Item count, limit text
 * and caption are worked out from the clan's records on each run.
 */
#include "modules/inventory/GUIClanChestPanel.h"

#include <algorithm>
#include <cstdint>

#include <boost/format.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/inventory/ChestPanelParts.h"
#include "modules/inventory/HouseFields.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ClanRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace clanpanel {

const char* const kBoldFont = "static/data/font/normal_bold.fnt";
const char* const kNormalFont = "static/data/font/normal.fnt";
// Item template field; a true value keeps the item out of the count in refreshItems.
constexpr PropertyBag::Field kTplNoWeight = 20;
// Key in the clan's limits under which the month's deposit is stored as Money.
constexpr PropertyBag::Field kLimitsMoney = 0;
// setup and the destructor both walk this list, so the two stay matched. onEvent repeats the ids
// and has to be changed along with it.
constexpr int kBusEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kClanInfoChanged, BusEvent::kClanItemChanged,
                              BusEvent::kClanItemDropped};

UserVO* user() { return World::getInstance()->getUserVO(); }

// Null for a missing user and for clan id 0, so callers need one test to cover a player without a
// clan.
ClanVO* clanOf(UserVO* vo) { return vo && vo->getClanId() != 0 ? vo->getClan() : nullptr; }

// Works on a copy, so the view's current style is left unchanged.
RichTextStyle titleStyle(const RichTextStyle& base) {
    RichTextStyle style = base;
    style.m_color = Gui::getNamedColor("title");
    style.m_bold = true;
    style.setFont(kNormalFont);
    return style;
}

std::shared_ptr<GUICustomRichTextView> titleText() {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    view->pushStyle(titleStyle(view->currentStyle()));
    return view;
}

/// The reals this clan deposited in the current month.
int depositedThisMonth(const ClanVO& clan) {
    // No entry means nothing has been deposited yet, and counts as 0.
    const auto found = clan.getLimits().find(kLimitsMoney);
    if (found == clan.getLimits().end()) return 0;
    return clan.getLimits().get<Money>(kLimitsMoney).getReal();
}

// Zero means there is no limit: updateLimitText then shows nothing and checkTransfer skips the
// monthly test.
int realLimit() { return World::getInstance()->getClanSettings().m_fields.getInt(ClanSettingsField::kLimitsRealMoney); }

/// The reals the clan may still deposit this month under the limit.
int remainingReals(int limit, const ClanVO* clan) {
    // A limit of 500 with 450 deposited leaves 50; with 600 deposited the result is -100, so
    // callers must expect negatives. Without a clan the full limit is returned. The subtraction is
    // done in 64 bits and then clamped to int.
    return Utils::clampedInteger<int>(std::int64_t{limit} - (clan ? depositedThisMonth(*clan) : 0));
}

// Does nothing when there is no main GUI; checkTransfer still refuses the transfer in that case.
void clanAlert(const std::string& text) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localizeCopy("Клановый сундук"), text,
                       {GUIAlertButtonWithTag(nullptr, localizeCopy("Закрыть"), "Green", 0)}, false, true, nullptr);
}

/// The player's own money, which a deposit may not pass.
GUIMoney::Purse depositorOwnPurse() {
    // Handed to the amount entry as a function rather than as figures, so each call reads what the
    // player holds at that moment. Without a world or a user the purse is a default one.
    const UserVO* user = World::getInstance() ? World::getInstance()->getUserVO() : nullptr;
    return user ? GUIMoney::Purse{user->getMoney(), user->getReal()} : GUIMoney::Purse{};
}

}  // namespace clanpanel


GUIClanChestPanel::GUIClanChestPanel(int width, int height) : GUIFrame(width, height) {
    m_tabs = chestparts::addTabs(*this, -123);
    m_tabs->addTab(GUILabel::create("", clanpanel::kBoldFont, 0, 0, false), kCaptionTab, false, 0.f);

    // The row holds the mode buttons and the amount entry: at least their height.
    m_header = chestparts::createButtonHeader(getWidth());
    const int anchorX = m_header->getWidth() - m_header->getPaddingRight() - S(4.f);

    m_occupancyText = clanpanel::titleText();
    // Kept out of the row's layout because it is placed by hand at the right edge, at the end of
    // the constructor.
    m_occupancyText->setLayoutIgnored(true);
    m_occupancyString = localizeCopy("Занято") + ":";
    m_occupancyText->setText(m_occupancyString);
    m_header->addChild(m_occupancyText);

    // This frame and m_transferRow take up the same row. Both start hidden, and setMode shows one
    // of them at most.
    m_modeButtons = std::make_shared<GUIFrame>(std::max(1, m_header->getInnerWidth()), std::max(1, m_header->getInnerHeight()));
    m_modeButtons->init();
    m_modeButtons->setLayout(kLayoutHorizontal, S(4.f));
    m_modeButtons->setLayoutAlign(kAlignCenterY | kAlignLeft);
    m_modeButtons->setVisible(false);
    m_header->addChild(m_modeButtons, 0.f, 1);

    m_transferRow = std::make_shared<GUIFrame>(std::max(1, m_header->getInnerWidth()), std::max(1, m_header->getInnerHeight()));
    m_transferRow->init();
    m_transferRow->setLayout(kLayoutHorizontal, S(8.f));
    // Centred in the row as the mode buttons are: set on the row's bottom, 8 above it, the button
    // reached up under the tab strip, which hid its caption's top.
    m_transferRow->setLayoutAlign(kAlignCenterY | kAlignLeft);
    m_transferRow->setVisible(false);
    m_amount = GUIMoney::create(true, true, nullptr);
    m_transferButton = GUIFrameButton::create();
    // Event id 0 is no mode button's id; onWidgetEvent knows this button by its pointer.
    m_transferButton->setTarget(this, 0);
    m_transferRow->addChild(m_amount, 0.f, 1);
    m_transferRow->addChild(m_transferButton, 0.f, 2);
    m_header->addChild(m_transferRow, 0.f, 2);

    m_limitText = clanpanel::titleText();
    m_limitText->setLayoutIgnored(true);
    m_limitText->setVisible(false);
    m_header->addChild(m_limitText);
    addChild(m_header, 2.f, 2);

    m_pages = chestparts::createPages(this, std::max(1, getInnerWidth()));
    m_cells = chestparts::addCells(*this, *m_tabs, *m_header, m_pages, "chest");
    m_occupancyText->setPosition(anchorX, m_header->getHeight() / 2, kAlignRight | kAlignCenterY);
    // The same spot as the occupancy text, so the two must not be visible together; setMode swaps
    // them for DepositReal.
    m_limitText->setPosition(anchorX, m_header->getHeight() / 2, kAlignRight | kAlignCenterY);
}

GUIClanChestPanel::~GUIClanChestPanel() {
    // Without a setup nothing was subscribed, so there is nothing to take off the bus.
    if (m_listening)
        for (int id : clanpanel::kBusEvents) Model::getInstance()->removeListener(id, this);
}

// The clan settings name one main house, and only there does setMode offer the treasury.
bool GUIClanChestPanel::isMainHouse() const {
    return World::getInstance()->getClanSettings().m_fields.getInt(ClanSettingsField::kMainHouseId) == m_houseId;
}

void GUIClanChestPanel::setup(int houseId, bool viewOnly) {
    m_houseId = houseId;
    m_viewOnly = viewOnly;
    chestparts::setChestButtons(*m_cells, viewOnly);
    // Passing the current mode back in keeps an open amount form open when a bus event redraws the
    // panel. It needs m_houseId and m_viewOnly, which are stored above.
    setMode(m_mode);
    // Must come before updateOccupancy, which prints the m_occupied counted here.
    refreshItems();
    updateOccupancy();
    updateLimitText();
    // The bus leads back into setup, so without this flag each event would add another
    // subscription.
    if (!m_listening) {
        for (int id : clanpanel::kBusEvents) Model::getInstance()->addListener(id, this);
        m_listening = true;
    }
}

// Picks what the header row shows for the mode. Apart from the main house there is only a plain
// caption, and a view-only panel gets the treasury caption but no controls. Safe to repeat with
// the same mode, as setup does.
void GUIClanChestPanel::setMode(ClanChestMode mode) {
    m_mode = mode;
    if (!isMainHouse()) {
        m_modeButtons->setVisible(false);
        m_transferRow->setVisible(false);
        setTabCaption(localizeCopy("Все предметы"), false);
        return;
    }
    setTabCaption(localizeCopy("Клановая казна") + ":", true);
    if (m_viewOnly) return;
    if (mode != ClanChestMode::Overview) {
        m_modeButtons->removeAllChildren();
        m_modeButtons->setVisible(false);
        m_transferRow->setVisible(true);
        const bool deposit = mode == ClanChestMode::DepositReal || mode == ClanChestMode::DepositMoney;
        const bool reals = mode == ClanChestMode::DepositReal || mode == ClanChestMode::WithdrawReal;
        // A deposit is capped by the player's purse. A withdrawal gets an empty function, since
        // there the treasury is the bound, and checkTransfer tests it.
        m_amount->setLimitToOwn(deposit ? clanpanel::depositorOwnPurse : std::function<GUIMoney::Purse()>());
        // An empty limit string stands for no limit, so in that case this spot in the header stays
        // blank.
        m_limitText->setVisible(mode == ClanChestMode::DepositReal && !m_limitString.empty());
        m_occupancyText->setVisible(mode != ClanChestMode::DepositReal);
        if (reals) {
            // The form moves one currency at a time. The typed figure is read first, the other
            // currency is set to 0, and the figure is written back: on a redraw, 30 typed reals
            // stay 30 while money becomes 0.
            const int typed = m_amount->getReal();
            m_amount->setMoney(0, false);
            m_amount->setReal(typed);
        } else {
            const int typed = m_amount->getMoney();
            m_amount->setReal(0);
            m_amount->setMoney(typed, false);
        }
        if (deposit)
            m_transferButton->setText(localizeCopy("Положить"), "Green");
        else
            m_transferButton->setText(localizeCopy("Забрать"), "Red");
        m_transferRow->updateLayout();
        return;
    }
    m_transferRow->setVisible(false);
    m_modeButtons->removeAllChildren();
    m_modeButtons->setVisible(true);
    // Back in Overview the entry is emptied, so the next form does not start with the last amount.
    m_amount->setReal(0);
    m_amount->setMoney(0, false);
    UserVO* vo = clanpanel::user();
    struct ModeButton {
        ClanChestMode mode;
        const char* style;
        const char* text;
        bool reals;
        const char* permission;
    };
    // A null permission means that everyone sees the button; the two withdrawals need the named
    // clan permission.
    const ModeButton buttons[] = {
        {ClanChestMode::DepositReal, "Green", "Внести", true, nullptr},
        {ClanChestMode::DepositMoney, "Green", "Внести", false, nullptr},
        {ClanChestMode::WithdrawReal, "Red", "Забрать", true, "chest_out_real"},
        {ClanChestMode::WithdrawMoney, "Red", "Забрать", false, "chest_out_money"},
    };
    // Rises only for buttons really added, so the order has no gaps when a withdrawal is left out.
    int order = 1;
    for (const ModeButton& b : buttons) {
        if (b.permission && !(vo && vo->hasClanPermission(b.permission))) continue;
        auto button = GUIFrameButton::create();
        // The mode itself serves as the event id, which onWidgetEvent casts back.
        button->setTarget(this, static_cast<int>(b.mode));
        button->setPriceContent(b.style, localizeCopy(b.text), true, 0, b.reals);
        m_modeButtons->addChild(button, 0.f, order++);
    }
    m_modeButtons->updateLayout();
    m_limitText->setVisible(false);
    m_occupancyText->setVisible(true);
}

void GUIClanChestPanel::setTabCaption(const std::string& text, bool withTreasury) {
    std::shared_ptr<GUITab> tab = m_tabs->getTab(kCaptionTab);
    if (withTreasury) {
        const ClanVO* clan = clanpanel::clanOf(clanpanel::user());
        const int reals = clan ? clan->getReal() : 0;
        const int money = clan ? clan->getMoney() : 0;
        // The braces are markup for the rich text view: 5 reals and 1200 money become "{real 5}
        // {money 1200}" after the title. That is why this branch uses titleText and the other a
        // plain label.
        m_captionText = text + " {real " + std::to_string(reals) + "} {money " + std::to_string(money) + "}";
        if (!tab) return;
        auto view = clanpanel::titleText();
        view->setText(m_captionText);
        tab->setContent(view);
    } else {
        m_captionText = text;
        if (!tab) return;
        auto label = GUILabel::create(text, clanpanel::kBoldFont, 0, 0, false);
        label->setColor(Gui::getNamedColor("title"));
        tab->setContent(label);
    }
}

void GUIClanChestPanel::refreshItems() {
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    const ClanVO* clan = clanpanel::clanOf(clanpanel::user());
    if (house && clan) {
        const std::string& chest = house->m_fields.getString(HouseField::kChest);
        m_cells->setPlace(chest);
        m_cells->resetCells();
        m_cells->setItems(clan->getItems());
        // Counts entries, not quantities. Of three entries, one lying elsewhere and one marked
        // kTplNoWeight, only the third counts and m_occupied is 1. An item without a known
        // template is counted too.
        m_occupied = 0;
        for (const auto& entry : clan->getItems()) {
            const ItemData& item = entry.second;
            if (item.getPlace(chest) <= 0) continue;
            const ItemTpl* tpl = world->getItemTpl(item.getItemTplId());
            if (tpl && tpl->m_fields.getBool(clanpanel::kTplNoWeight)) continue;
            ++m_occupied;
        }
    }
    m_page = chestparts::showPage(*m_cells, *m_pages, m_page);
}

void GUIClanChestPanel::updateOccupancy() {
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    const ClanVO* clan = clanpanel::clanOf(clanpanel::user());
    // Cleared first, so a missing house, clan or clan house record leaves the text empty instead
    // of showing old figures.
    m_occupancyString.clear();
    if (house && clan) {
        const auto found = clan->getHouses().find(m_houseId);
        if (found != clan->getHouses().end()) {
            // The size in the clan's record of the house plus the house's own chest size: 20 and
            // 100 give 120, shown with 7 items as "7/120". Summed in 64 bits before the clamp.
            const int capacity = Utils::clampedInteger<int>(std::int64_t{found->second.m_fields.getInt(UserHouseField::kSize)} +
                                                        house->m_fields.getInt(HouseField::kChestSize));
            m_occupancyString = localizeCopy("Вес") + ": " + std::to_string(m_occupied) + "/" + std::to_string(capacity);
        }
    }
    m_occupancyText->setText(m_occupancyString);
}

void GUIClanChestPanel::updateLimitText() {
    // Without a limit there is nothing to show.
    const int limit = clanpanel::realLimit();
    // setMode also uses this string as a flag, so empty has to mean that no limit applies.
    m_limitString.clear();
    if (limit > 0) {
        const ClanVO* clan = clanpanel::clanOf(clanpanel::user());
        const int remaining = clanpanel::remainingReals(limit, clan);
        m_limitString = (boost::format("%s: %s") % localizeCopy("Месячный лимит на внесение реалов") %
                         (boost::format("{real %i}") % remaining).str())
                            .str();
    }
    m_limitText->setText(m_limitString);
    if (m_limitString.empty()) m_limitText->setVisible(false);
}

// Both currencies are tested, though the form fills just one. Each refusal shows its own alert, so
// the caller only needs the result.
bool GUIClanChestPanel::checkTransfer(int money, int reals, bool taking) {
    UserVO* vo = clanpanel::user();
    const ClanVO* clan = clanpanel::clanOf(vo);
    if (taking) {
        const int treasuryReal = clan ? clan->getReal() : 0;
        const int treasuryMoney = clan ? clan->getMoney() : 0;
        if (treasuryReal >= reals && treasuryMoney >= money) return true;
        // One currency is named, money first: asking for 500 money from a treasury of 300 reports
        // 300 money. Reals are reported only when the money would suffice.
        const std::string amount = treasuryMoney < money ? "{money " + std::to_string(treasuryMoney) + "}"
                                                         : "{real " + std::to_string(treasuryReal) + "}";
        clanpanel::clanAlert((boost::format(localizeCopy("Можно взять максимум %s")) % amount).str());
        return false;
    }
    if (!vo || vo->getReal() < reals || vo->getMoney() < money) {
        clanpanel::clanAlert(localizeCopy("Недостаточно денег для внесения в клановый сундук"));
        return false;
    }
    // The monthly limit applies to reals only, and only when the clan has one.
    const int limit = clanpanel::realLimit();
    if (reals <= 0 || limit == 0) return true;
    // With a limit of 500 and 450 deposited, 50 reals pass, while 60 are refused with an alert
    // naming 50. Once the remainder is below 1, the alert says that the limit is used up.
    const int remaining = clanpanel::remainingReals(limit, clan);
    if (remaining >= reals) return true;
    if (remaining < 1)
        clanpanel::clanAlert(localizeCopy("Лимит по внесению реалов в клановую казну исчерпан."));
    else
        clanpanel::clanAlert((boost::format(localizeCopy("На данный момент в клановую казну можно внести %s реалов.")) %
                   ("{real " + std::to_string(remaining) + "}"))
                      .str());
    return false;
}

void GUIClanChestPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (!sender) return;
    // Sees every code, so it runs ahead of the click filter below.
    if (chestparts::turnPage(sender, code, point.y, *m_pages, *m_cells, m_page)) return;
    if (code != kUiClicked) return;
    if (sender == m_transferButton.get()) {
        if (m_mode == ClanChestMode::Overview) return;
        // Read before setMode below, which sets both amounts to 0.
        const int money = m_amount->getMoney();
        const int reals = m_amount->getReal();
        const bool taking = m_mode == ClanChestMode::WithdrawReal || m_mode == ClanChestMode::WithdrawMoney;
        if ((money > 0 || reals > 0) && checkTransfer(money, reals, taking)) {
            if (taking)
                ScriptClient::moneyFromClan(money, reals);
            else
                ScriptClient::moneyToClan(money, reals);
        }
        // Closes the form whether the transfer was sent, refused or empty.
        setMode(ClanChestMode::Overview);
        return;
    }
    // Relies on DepositReal being the highest mode value and WithdrawMoney the lowest, with the
    // other two in between. A new mode has to fit that range and stay clear of the item cell's
    // event id.
    if (eventId <= static_cast<int>(ClanChestMode::DepositReal) &&
        eventId >= static_cast<int>(ClanChestMode::WithdrawMoney)) {
        // setMode takes the clicked button out of its row, so sender must not be used after this
        // call.
        setMode(static_cast<ClanChestMode>(eventId));
        return;
    }
    // The chest name comes from the cells, where refreshItems put it. A view-only panel passes
    // house id 0 to the card.
    if (eventId == MainGUI::kItemCellEventId) chestparts::showItemCard(sender, m_cells->getPlace(), m_viewOnly ? 0 : m_houseId);
}

void GUIClanChestPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if ((eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kClanInfoChanged ||
         eventId == BusEvent::kClanItemChanged || eventId == BusEvent::kClanItemDropped) &&
        m_houseId != 0)
        setup(m_houseId, m_viewOnly);
    GUIFrame::onEvent(eventId, sender, params);
}
