/*
 * Runs the player's own half of a trade window: the offered items, the money with its tax, the
 * agreement buttons and a pager over the bag. Items are not added locally: requestAddItem asks the
 * server, and setItemCount changes the rows when it is called with the result. A change to the
 * money or the items recomputes the tax and withdraws both sides' agreement, so a confirmation
 * stands for the offer as displayed. m_tax is shared by the tax text, the agree button and the
 * money checks, and updateTax must run before they rely on it.
 */
#include "modules/store/GUIMyTradeFrame.h"

#include <algorithm>
#include <cmath>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIOppTradeFrame.h"
#include "modules/store/GUITradeCondition.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/store/GUITradeItem.h"
#include "modules/store/TradeOfferParts.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace mytradeframe {

constexpr const char* kCountFormat = "Вы предлагаете (предметов: %s)";
constexpr const char* kBagTile = "static/data/gui/bagtile.png";
constexpr PropertyBag::Field kTplPrice = 24;
constexpr int kCellClickId = -17;
constexpr int kPageChanged = 320;
constexpr int kButtonWidth = 240;

// Null when there is no world yet; the money and tax helpers below then read 0 instead of failing.
UserVO* player() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

int playerMoney() {
    const UserVO* user = player();
    return user ? user->getMoney() : 0;
}

/// "tradeItemTaxMult" as an integer; absent, negative or not a number reads 0.
int taxMultAttr() {
    const UserVO* user = player();
    const double value = user ? user->getAttr("tradeItemTaxMult") : 0.0;
    // Written as a negated comparison because a NaN fails every comparison: value <= 0.0 would let
    // it through to the conversion.
    if (!(value > 0.0)) return 0;
    return Utils::serverInt(value);
}

int templatePrice(const ItemData& item) {
    const ItemTpl* tpl = item.getItemTpl();
    if (!tpl) {
        World* world = World::getInstance();
        // The item's own template is preferred and the world's table is the fallback. If neither
        // has it the price is 0, and the item adds nothing to the taxed sum.
        tpl = world ? world->getItemTpl(item.getItemTplId()) : nullptr;
    }
    return tpl ? tpl->m_fields.getInt(kTplPrice) : 0;
}

std::shared_ptr<GUIWidget> makeButton(bool green, const std::string& caption, GUIWidget* target, int width) {
    auto button = green ? Gui::Default::createLightGreenTextButton(caption)
                        : Gui::Default::createLightYellowTextButton(caption);
    // Automatic width goes off first so that the caption does not decide the size. The buttons
    // made here share event id 0, so onWidgetEvent tells them apart by pointer.
    button->setAutoWidth(false);
    button->setWidth(width);
    button->setTarget(target, 0);
    return button;
}

}  // namespace mytradeframe


GUIMyTradeFrame::GUIMyTradeFrame(GUITradeDialog* dialog, int width, int height)
    : GUIFrame(width, height), m_dialog(dialog) {
    m_content = TradeOffer::createContent(*this);
    const int inner = m_content->getInnerWidth();

    m_agreementRow = TradeOffer::createRow(inner, S(128.f), kLayoutHorizontal, S(20.f));
    // The money input does not exist yet, so updateAgreeButtonState returns early here; the
    // updateTax call further down sets the button's real state.
    rebuildAgreementButtons();

    m_moneyRow = TradeOffer::createRow(inner, S(162.f), kLayoutHorizontal, S(40.f));
    // The tax frame is made before rebuildMoneyRow, which puts it into the row.
    m_taxFrame = GUIFrame::create(0, S(30.f));
    m_taxFrame->setAutoWidth(true);
    m_taxFrame->setLayout(kLayoutHorizontal, 0);
    m_taxFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    rebuildMoneyRow(0);

    // Needed before the callback below, which ends in updateCountLabel. There is no offer list
    // yet, hence the null.
    m_countLabel = TradeOffer::boldLabel(TradeOffer::countText(mytradeframe::kCountFormat, nullptr, 0));

    TradeOffer::stackContent(*this, m_content,
                             {TradeOffer::row(m_agreementRow), TradeOffer::separator(), TradeOffer::row(m_moneyRow),
                              TradeOffer::separator(), TradeOffer::fill(), TradeOffer::separator(),
                              TradeOffer::row(m_countLabel)},
                             [this, inner](int height) {
                                 m_itemArea = GUIFrame::create(inner, height);
                                 m_itemArea->setLayout(kLayoutVertical, S(10.f));
                                 m_itemArea->setLayoutAlign(kAlignCenterX | kAlignTop);
                                 rebuildItemArea();
                                 updateTax(std::string());
                                 updateCountLabel(0);
                                 return m_itemArea;
                             });
}

// The widgets hold this frame as a bare event target and may be kept alive by other owners.
// Clearing the targets stops a late click or page change from reaching a destroyed frame.
GUIMyTradeFrame::~GUIMyTradeFrame() {
    for (const auto& widget : {m_closeButton, m_agreeButton, m_cancelButton, m_addItemButton, m_closeBagButton,
                               m_conditionButton})
        if (widget) widget->setTarget(nullptr, 0);
    if (m_pageArrows) m_pageArrows->setTarget(nullptr, 0);
    if (m_bagGrid) m_bagGrid->setCellsTarget(nullptr);
}

// Sends the request and returns its result; the offer list and the tax are left as they are.
int GUIMyTradeFrame::requestAddItem(const ItemData& item, int count) {
    return ScriptClient::tradeAddItem(item.getId(), count);
}

int GUIMyTradeFrame::getOfferedMoney() const { return m_moneyInput ? m_moneyInput->getMoney() : 0; }

// Starts each opening with an empty offer. The agreement buttons are rebuilt while the old money
// amount is still in place, so updateTax has to follow the money row: it recomputes from zero and
// refreshes the agree button.
void GUIMyTradeFrame::onOpen() {
    GUIFrame::onOpen();
    m_agreed = false;
    rebuildItemArea();
    rebuildAgreementButtons();
    rebuildMoneyRow(0);
    updateTax(std::string());
    rebuildConditionButtons();
    updateCountLabel(0);
}

void GUIMyTradeFrame::setAgreed(bool agreed) {
    m_agreed = agreed;
    rebuildAgreementButtons();
}

void GUIMyTradeFrame::rebuildAgreementButtons() {
    // The button pointers are dropped along with the row's children, so the null checks in
    // onWidgetEvent match what is on screen. This can release the button whose click is being
    // handled; callers must not touch the sender afterwards.
    m_agreementRow->removeAllChildren();
    m_agreeButton.reset();
    m_closeButton.reset();
    m_cancelButton.reset();
    if (m_agreed) {
        m_cancelButton = mytradeframe::makeButton(false, localize(std::string("Отмена")), this, S(mytradeframe::kButtonWidth));
        m_agreementRow->addChild(m_cancelButton);
    } else {
        m_closeButton = mytradeframe::makeButton(false, localize(std::string("Закрыть")), this, S(mytradeframe::kButtonWidth));
        m_agreeButton = mytradeframe::makeButton(true, localize(std::string("Согласен")), this, S(mytradeframe::kButtonWidth));
        m_agreementRow->addChild(m_closeButton);
        m_agreementRow->addChild(m_agreeButton);
        updateAgreeButtonState();
    }
    m_agreementRow->updateLayout();
}

void GUIMyTradeFrame::updateAgreeButtonState() {
    if (!m_agreeButton || !m_moneyInput) return;
    // Added as long long because the offer and its tax may not fit an int together. With 100 in
    // hand, an offer of 95 and a tax of 6 need 101, so the button turns inert and half
    // transparent.
    const bool enough = static_cast<long long>(mytradeframe::playerMoney()) >=
                        static_cast<long long>(m_moneyInput->getMoney()) + m_tax;
    m_agreeButton->setInteractive(enough);
    m_agreeButton->setOpacity(enough ? 255 : 128);
}

void GUIMyTradeFrame::rebuildMoneyRow(int amount) {
    // Takes the tax frame out as well; m_taxFrame keeps it alive, and it is added again below with
    // its text. The money input is made anew, so pointers to the old one must not be kept.
    m_moneyRow->removeAllChildren();
    auto question = TradeOffer::boldLabel(localize(std::string("Какую сумму Вы предлагаете?")));
    m_moneyInput = GUIMoney::create(true, true, [this] { onMoneyEntered(); });
    m_moneyInput->setMoney(amount, false);
    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    column->addChild(m_moneyInput);
    column->addChild(question);
    column->updateLayout();
    m_moneyRow->addChild(column);
    m_moneyRow->addChild(m_taxFrame);
    m_moneyRow->updateLayout();
}

int GUIMyTradeFrame::computeTax(int offered, double itemSum, int taxMult) {
    // Whole hundreds count: 250 gives 2, and anything below 100 gives 0, which leaves the items
    // untaxed apart from the minimum.
    const int mult = taxMult > 0 ? taxMult / 100 : 0;
    const double q = std::floor(itemSum / 10000.0);
    double rate = 0.06;
    if (q > 0.0) {
        const double exponent = -std::log(2.0) / (2.0 * std::log(10.0));
        // The exponent is about -0.15, which halves the rate for each hundredfold rise of q: 0.04
        // at q = 1, 0.02 at 100, 0.01 at 10000, where the lower bound takes over. Sums under 10000
        // have q = 0 and keep the flat 0.06.
        rate = std::max(std::min(0.04 * std::pow(q, exponent), 0.06), 0.01);
    }
    // With items worth 1000000, a multiplier of 100 and 550 in money, q is 100 and the rate 0.02:
    // 5.5 + 20000 rounds down to 20005.
    const double g = std::floor(offered * 0.01 + itemSum * rate * mult);
    // An empty offer costs nothing, and this test must come before the minimum of 1. Any other
    // offer pays at least 1: money of 50 alone works out at 0.5, rounds down to 0 and is raised to
    // 1.
    if (itemSum + offered <= 0) return 0;
    return Utils::serverInt(std::max(g, 1.0));
}

// excludedId names a row that is still listed but about to go, as in dropRow; an empty id leaves
// no row out.
void GUIMyTradeFrame::updateTax(const std::string& excludedId) {
    m_taxFrame->removeAllChildren();
    double sum = 0;
    if (m_offerList) {
        for (int i = 0; i < m_offerList->getItemCount(); ++i) {
            auto row = std::dynamic_pointer_cast<GUITradeItem>(m_offerList->getItemAt(i));
            if (!row || (!excludedId.empty() && row->getItemId() == excludedId)) continue;
            // Count times price is worked out in double, since a large stack of a dear item could
            // overflow an int.
            sum += static_cast<double>(row->getCount()) * mytradeframe::templatePrice(row->getItem());
        }
    }
    const int offered = getOfferedMoney();
    m_tax = computeTax(offered, sum, mytradeframe::taxMultAttr());

    auto text = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = text->currentStyle();
    style.setBold(true);
    style.m_color = Gui::getNamedColor("standart");
    if (static_cast<long long>(mytradeframe::playerMoney()) < static_cast<long long>(offered) + m_tax) {
        style.m_color = Gui::getNamedColor("redred");
        m_taxText = localize(std::string("Не хватает денег"));
    } else {
        m_taxText = formatString(localize(std::string("Налог составит")) + ":\n{MONEY %1%,1}", m_tax);
    }
    // Runs after m_tax is stored, so the button and the caption beside it judge the same total.
    updateAgreeButtonState();
    text->setLayoutAlign(kAlignLeft | kAlignTop);
    text->setAutoHeight(true);
    text->setAutoWidth(true);
    text->pushStyle(style);
    // The frame's light face carries the dark caption: the tax's figures get their plate.
    text->setPlatedMoney(true);
    text->setText(m_taxText);
    m_taxFrame->addChild(text);
    m_taxFrame->updateLayout();
    m_moneyRow->updateLayout();
}

void GUIMyTradeFrame::setOpponentClan(int clanId) {
    // Remembered even when there is no grid yet; getBagGrid applies it on creation. An existing
    // grid gets the filter before the refill, which then picks its items by the new clan.
    m_oppClanId = clanId;
    if (m_bagGrid) m_bagGrid->setClanFilter(clanId);
    refillBagGrid();
}

void GUIMyTradeFrame::refillBagGrid() {
    // An unmade grid is filled from the bag when it is made.
    m_bagPage = 0;
    if (!m_bagGrid) return;
    // The arrows take their page count from the filtered grid, so filtering comes first. The view
    // goes back to the first page, since the old page number may no longer exist.
    m_bagGrid->filterBag(GUIItemCells::kAllTypes, 2, {});
    m_bagGrid->showPage(0);
    m_pageArrows->setPageCount(m_bagGrid->getPageCount());
    m_pageArrows->setPage(0);
}

// Replaces the whole lower part: the offer list comes back empty, the bag closed and the condition
// cleared. The old grid's cells lose their target before the children are dropped, so a cell that
// outlives them cannot report here.
void GUIMyTradeFrame::rebuildItemArea() {
    if (m_bagGrid) m_bagGrid->setCellsTarget(nullptr);
    m_itemArea->removeAllChildren();
    const int areaWidth = m_itemArea->getWidth();

    m_emptyOfferFrame = GUIFrame::create(m_itemArea->getInnerWidth(), 0);
    m_emptyOfferFrame->setLayout(kLayoutHorizontal, 0);
    m_emptyOfferFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    if (auto label = TradeOffer::emptyOfferLabel(m_dialog, "С вашей стороны пока нет предметов для обмена")) {
        m_emptyOfferFrame->addChild(label);
        m_emptyOfferFrame->updateLayout();
    }

    auto buttons = TradeOffer::createRow(areaWidth, S(128.f), kLayoutHorizontal, S(20.f));
    // The visibility set in this method has to agree with this flag: the empty-offer label shows,
    // while the list, the pager and the close-bag button are hidden until a toggle or a new row.
    m_offerShown = true;
    const int buttonWidth = std::max(0, buttons->getInnerWidth() / 2 - S(40.f));
    m_addItemButton = mytradeframe::makeButton(true, localize(std::string("Добавить предмет")), this, buttonWidth);
    m_closeBagButton = mytradeframe::makeButton(true, localize(std::string("Закрыть рюкзак")), this, buttonWidth);
    m_closeBagButton->setVisible(false);
    m_conditionRow = GUIFrame::createAutoSized();
    m_conditionRow->setLayout(kLayoutHorizontal, 0);
    m_conditionRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    rebuildConditionButtons();
    buttons->addChild(m_addItemButton);
    buttons->addChild(m_closeBagButton);
    buttons->addChild(m_conditionRow);
    buttons->updateLayout();

    const int spacing = m_itemArea->getSpacing();
    // What the button row and one gap leave over, never below 0. The list and the empty-offer
    // label get the same height, so swapping them does not move the rest.
    const int listHeight = std::max(0, m_itemArea->getInnerHeight() - buttons->getHeight() - spacing);
    // The empty-offer label takes the list's place above the buttons.
    m_emptyOfferFrame->setSize(m_emptyOfferFrame->getWidth(), listHeight);
    m_emptyOfferFrame->updateLayout();
    m_offerListFrame = GUIFrame::create(areaWidth, listHeight);
    m_offerListFrame->setLayout(kLayoutVertical, 0);
    m_offerListFrame->setLayoutAlign(kAlignCenterX | kAlignTop);
    m_offerListFrame->setVisible(false);
    m_offerList = GUIListPanel::create(false, false);
    m_offerList->setSize(areaWidth, listHeight);
    m_offerList->setSpacing(S(4.f));
    m_offerListFrame->addChild(m_offerList);
    m_offerListFrame->updateLayout();

    m_pageArrows = GUIArrowScroll::create(false, true);
    m_pageArrows->setSize(areaWidth, m_pageArrows->getHeight());
    m_pageArrows->setTarget(this, 0);
    m_pageArrows->setVisible(false);

    // Without the tile image (or with a placeholder of a few pixels, which would make the grid
    // thousands of cells) the cells take the design size.
    auto tile = GUISprite::create(mytradeframe::kBagTile);
    constexpr int kSmallestTile = 8;
    const bool tileUsable = tile && tile->getWidth() >= kSmallestTile && tile->getHeight() >= kSmallestTile;
    const int tileWidth = tileUsable ? tile->getWidth() : S(80.f);
    const int tileHeight = tileUsable ? tile->getHeight() : S(80.f);
    // The grid pages through the bag, so a side longer than a bag row is never needed; the bound
    // also keeps a degenerate area or tile from making the grid tens of thousands of cells.
    constexpr int kLongestSide = 12;
    // An inner width of 640 with 80-wide tiles gives 8 columns, 2000 would give 25 and is cut to
    // 12, and a width under one tile still gives 1. The rows are bounded the same way after the
    // pager and a gap are taken off.
    m_gridColumns = std::clamp(m_itemArea->getInnerWidth() / tileWidth, 1, kLongestSide);
    m_gridRows = std::clamp((listHeight - spacing - m_pageArrows->getHeight()) / tileHeight, 1, kLongestSide);
    // The hidden grid takes no room in the layout: it is made when first needed.
    m_bagGrid.reset();
    m_bagPage = 0;

    m_itemArea->addChild(buttons);
    m_itemArea->addChild(m_offerListFrame);
    m_itemArea->addChild(m_emptyOfferFrame);
    m_itemArea->addChild(m_pageArrows);
    m_itemArea->updateLayout();
}

const std::shared_ptr<GUIItemCells>& GUIMyTradeFrame::getBagGrid() {
    // Makes the grid on first use from the sizes rebuildItemArea worked out. The returned
    // reference is to the member itself, so it reads null after the area is rebuilt; ask again
    // instead of keeping it.
    if (m_bagGrid) return m_bagGrid;
    m_bagGrid = GUIItemCells::create(mytradeframe::kBagTile, m_gridColumns, m_gridRows, "bag");
    m_bagGrid->setClanFilter(m_oppClanId);
    // Uses the same filter arguments as refillBagGrid; change them together, or a refill would
    // show other items than the first opening. The clan filter is set beforehand so this pass
    // already respects it.
    m_bagGrid->filterBag(GUIItemCells::kAllTypes, 2, {});
    m_bagGrid->setCellsTarget(this);
    m_bagGrid->setActionMask(0);
    // Made hidden because callers may just want it to exist; the toggle in onWidgetEvent decides
    // whether it shows.
    m_bagGrid->setVisible(false);
    // An area that was faded before the grid existed passes its current opacity on to the
    // newcomer.
    if (m_itemArea->getOpacity() != 255) m_bagGrid->setOpacity(m_itemArea->getOpacity());
    m_bagPage = 0;
    m_bagGrid->showPage(0);
    m_pageArrows->setPageCount(m_bagGrid->getPageCount());
    m_pageArrows->setPage(0);
    m_itemArea->addChild(m_bagGrid);
    return m_bagGrid;
}

const std::shared_ptr<GUIArrowScroll>& GUIMyTradeFrame::getPageArrows() {
    // The page count is set when the grid is made, so asking for the arrows makes the grid first.
    getBagGrid();
    return m_pageArrows;
}

void GUIMyTradeFrame::rebuildConditionButtons() {
    if (m_conditionButton) m_conditionButton->setTarget(nullptr, 0);
    m_conditionRow->removeAllChildren();
    m_conditionButton = Gui::Default::createLightGreenTextButton(localize(std::string("Ваше условие")));
    m_conditionButton->setTarget(this, 0);
    m_conditionRow->addChild(m_conditionButton);
    m_conditionRow->updateLayout();
    // Rebuilding the button also discards the condition entered so far, so do not call this merely
    // to refresh the caption.
    if (m_dialog) TradeOffer::clearCondition(m_dialog->getMyCondition());
}

void GUIMyTradeFrame::updateCountLabel(int pendingRemovals) {
    // pendingRemovals stands for rows still in the list that are on their way out; dropRow passes
    // 1 before it removes its row.
    m_countLabel->setText(TradeOffer::countText(mytradeframe::kCountFormat, m_offerList.get(), pendingRemovals));
}

void GUIMyTradeFrame::clearOpponentAgreement() {
    if (m_dialog)
        if (const auto& opp = m_dialog->getOppFrame()) opp->setAgreed(false);
}

void GUIMyTradeFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (code == kUiClicked) {
        if (m_cancelButton && sender == m_cancelButton.get()) {
            ScriptClient::tradeCancel();
            // This rebuilds the buttons and may free the one that was clicked, so the handler
            // returns without using sender again.
            setAgreed(false);
            return;
        }
        if (m_agreeButton && sender == m_agreeButton.get()) {
            // The total is checked again at the click. When the money falls short the alert offers
            // the bank, nothing is sent, and the agreement stays off even if there is no main GUI
            // to show the alert.
            if (static_cast<long long>(mytradeframe::playerMoney()) < static_cast<long long>(getOfferedMoney()) + m_tax) {
                if (auto gui = mytradeframe::mainGui())
                    gui->showAlert(
                        localize(std::string("Недостаточно денег")),
                        localize(std::string("Недостаточно денег для оплаты налога")),
                        {GUIAlertButtonWithTag(nullptr, localize(std::string("Банк")), "Green",
                                               MainGUI::kOpenBankTag),
                         GUIAlertButtonWithTag(nullptr, localize(std::string("Закрыть")), "Red", 0)},
                        false, true, nullptr);
                return;
            }
            ScriptClient::tradeConfirm();
            setAgreed(true);
            return;
        }
        if (m_closeButton && sender == m_closeButton.get()) {
            if (m_dialog) m_dialog->close();
            return;
        }
        if (m_conditionButton && sender == m_conditionButton.get()) {
            if (m_dialog)
                if (const auto& condition = m_dialog->getMyCondition()) {
                    // Positioned on each click, so a condition window that is already open moves
                    // back to its place instead of being opened twice.
                    condition->setPosition(S(120.f), m_dialog->getInnerHeight() + S(40.f), 0x14);
                    if (!condition->isOpen()) condition->open();
                }
            return;
        }
        if ((m_addItemButton && sender == m_addItemButton.get()) ||
            (m_closeBagButton && sender == m_closeBagButton.get())) {
            // One branch serves both buttons, as just one of them is visible at a time. The flag
            // flips first and every visibility below is derived from it; the first switch to the
            // bag also creates the grid.
            m_offerShown = !m_offerShown;
            const bool hasRows = m_offerList->getItemCount() > 0;
            m_addItemButton->setVisible(m_offerShown);
            m_closeBagButton->setVisible(!m_offerShown);
            m_offerListFrame->setVisible(m_offerShown && hasRows);
            m_emptyOfferFrame->setVisible(m_offerShown && !hasRows);
            getBagGrid()->setVisible(!m_offerShown);
            m_pageArrows->setVisible(!m_offerShown);
            m_itemArea->updateLayout();
            return;
        }
        // Reached by bag cells, which report here because getBagGrid made this frame their target.
        // The item card gets a "fromTrade" mark along with the cell's item.
        if (eventId == mytradeframe::kCellClickId)
            if (auto* cell = dynamic_cast<GUIItemCell*>(sender)) {
                if (auto gui = mytradeframe::mainGui()) {
                    EventParams params;
                    params["itemTplId"] = cell->getItemId();
                    params["itemData"] = cell->getItemData();
                    params["place"] = std::string("bag");
                    params["fromTrade"] = true;
                    gui->showItemInfo(params);
                }
                return;
            }
    }
    if (code == mytradeframe::kPageChanged && m_pageArrows && sender == m_pageArrows.get()) {
        const std::shared_ptr<GUIItemCells>& grid = getBagGrid();
        // The pager delivers the new page number in the y of the event point.
        m_bagPage = point.y;
        grid->showPage(m_bagPage);
    }
}

void GUIMyTradeFrame::onMoneyEntered() {
    // The tax is recomputed first: setAgreed rebuilds the agree button from m_tax, and the check
    // below needs it too. An amount the player cannot cover together with its tax still withdraws
    // both agreements but is not sent.
    updateTax(std::string());
    setAgreed(false);
    clearOpponentAgreement();
    if (static_cast<long long>(mytradeframe::playerMoney()) >= static_cast<long long>(getOfferedMoney()) + m_tax)
        ScriptClient::tradeSetMoney(getOfferedMoney());
}

std::shared_ptr<GUITradeItem> GUIMyTradeFrame::findRow(const std::string& itemId) const {
    return TradeOffer::findRow(m_offerList.get(), itemId);
}

void GUIMyTradeFrame::setItemCount(const ItemData& item, int count) {
    // The bag is refilled before any early return, so it is refreshed for removals as well; this
    // also takes the pager back to the first page.
    refillBagGrid();
    std::shared_ptr<GUITradeItem> row = findRow(item.getId());
    if (count <= 0) {
        // The server took the item out of the trade: its row goes as a removal does, unsent.
        if (row) dropRow(row, false);
        return;
    }
    if (row) {
        // An item already on offer has its count replaced, not added to: a row of 3 that receives
        // 5 shows 5.
        row->setCount(count);
    } else {
        m_offerList->addItem(std::make_shared<GUITradeItem>(item, count, m_offerList->getItemWidth(),
                                                            [this] { removeRequestedItem(); }));
        // With the bag open the list stays hidden although it now has a row; the toggle shows it
        // later.
        m_offerListFrame->setVisible(m_offerShown);
        m_emptyOfferFrame->setVisible(false);
        m_itemArea->updateLayout();
    }
    updateCountLabel(0);
    setAgreed(false);
    clearOpponentAgreement();
    // Comes after setAgreed, which made a new agree button: updateTax sets that button's state
    // from the new sum.
    updateTax(std::string());
}

void GUIMyTradeFrame::removeRequestedItem() {
    std::shared_ptr<GUITradeItem> row;
    // The row's callback carries no argument, so the row is found by its request flag; the search
    // stops at the first one. The local pointer keeps the row alive while dropRow takes it out of
    // the list.
    for (int i = 0; i < m_offerList->getItemCount() && !row; ++i) {
        auto candidate = std::dynamic_pointer_cast<GUITradeItem>(m_offerList->getItemAt(i));
        if (candidate && candidate->isRemoveRequested()) row = candidate;
    }
    if (row) dropRow(row, true);
}

void GUIMyTradeFrame::dropRow(const std::shared_ptr<GUITradeItem>& row, bool tellServer) {
    // The id is copied while the row is certain to exist; the tax and the server message both use
    // it.
    const std::string id = row->getItemId();
    // The count and the tax are updated with the row still listed, so it is discounted explicitly:
    // 1 pending removal here, its id excluded below.
    updateCountLabel(1);
    updateTax(id);
    // Taken before the removal, so the visibility below does not depend on when removeItem lets go
    // of the row. A count of 1 means the last row is leaving and the empty-offer label takes over;
    // from 3 rows the list stays.
    const int before = m_offerList->getItemCount();
    m_offerList->removeItem(row, true);
    setAgreed(false);
    clearOpponentAgreement();
    // Skipped when the removal came through setItemCount, as the server already knows about it.
    if (tellServer) ScriptClient::tradeRemoveItem(id);
    m_offerListFrame->setVisible(m_offerShown && before != 1);
    m_emptyOfferFrame->setVisible(m_offerShown && before == 1);
    m_itemArea->updateLayout();
}
