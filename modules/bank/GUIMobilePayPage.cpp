/*
 * Shows the available payment systems as a list beside a details panel and preselects the first
 * one. onPageShown() builds the widgets from left to right, each placed from the measured edges of
 * the one before, then links the list to the panel and fills it. fillPaySystems() sorts and
 * filters the world's records and turns each into a row that reports to the list. Hiding the page
 * drops the list and the panel, so both getters return null until the next show.
 */
#include "modules/bank/GUIMobilePayPage.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/bank/GUIMobilePaySystemInfoPanel.h"
#include "modules/bank/GUIMobilePaySystemList.h"
#include "modules/bank/GUIMobilePaySystemListLabel.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPageTypeId = 0;
constexpr PropertyBag::Field kPageTypeOrder = 1;
constexpr PropertyBag::Field kPageTypeTestMode = 3;
constexpr PropertyBag::Field kPageTypeLogo = 4;
constexpr PropertyBag::Field kPageTypeAdapter = 5;
constexpr PropertyBag::Field kPageTypeCurrency = 7;
constexpr PropertyBag::Field kPageTypeRate = 8;
constexpr PropertyBag::Field kPageTypeAnte = 9;
constexpr PropertyBag::Field kPageTypePhone = 10;
constexpr PropertyBag::Field kPageTypeTitle = 12;
constexpr PropertyBag::Field kPageTypeTerminal = 13;
constexpr PropertyBag::Field kPageTypeHideReal = 14;
constexpr PropertyBag::Field kPageTypeLink = 16;
constexpr PropertyBag::Field kPageCurrencyCode = 0;
constexpr PropertyBag::Field kPageCurrencyFormat = 1;
const char* const kPageDefaultFormat = "$%s.";

}  // namespace

GUIMobilePayPage::GUIMobilePayPage(std::shared_ptr<GUILabel> captionLabel)
    : GUIPropertyPage("static/data/gui/bank/icon_bank1.png", localize(std::string("Покупка")), nullptr),
      m_captionLabel(std::move(captionLabel)) {}

GUIMobilePayPage::~GUIMobilePayPage() = default;

void GUIMobilePayPage::onPageShown() {
    if (m_captionLabel) m_captionLabel->setText(localize(std::string("Покупка реалов и золота")));
    removeAllChildren(true);
    auto column = GUIFrame::create();
    auto title = GUILabel::create(localize(std::string("Способы оплаты:")), Gui::getLargeFontPath(), 0, 0, false);
    title->setColor(Gui::getNamedColor("standart"));
    // The title belongs to the page, not to the column. Its coordinates still agree with those of
    // the separator and the list, because the column is placed at 0, 0.
    addChild(title);
    auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png",
                                          title->getWidth() - S(20.f), false);
    column->addChild(separator);
    m_list = std::make_shared<GUIMobilePaySystemList>();
    m_list->init();
    m_list->setLayoutAlign(3);
    column->addChild(m_list);
    // The column's width follows the translated title, leaving 20 units on each side of it, so the
    // title must exist first.
    column->setSize(title->getWidth() + S(40.f), getInnerHeight());
    column->setPosition(0, 0, kAlignLeft | kAlignBottom);
    // The vertical chain starts here: title, separator, list, each placed from the bottom of the
    // one above. At a scale of 1 with a column 600 high, the title's top is at 560; if the title
    // is 30 high, the separator's top is at 530 - 40 = 490.
    title->setPosition(S(20.f), column->getHeight() - S(40.f), kAlignLeft | kAlignTop);
    separator->setPosition(title->getRight() - title->getWidth() / 2, title->getBottom() - S(40.f),
                           kAlignCenterX | kAlignTop);
    // The list's height equals the height of its top edge, so it reaches exactly down to the
    // column's bottom. A separator bottom at 486 gives a list 466 high whose top is at 466.
    m_list->setSize(column->getWidth(), separator->getBottom() - S(20.f));
    m_list->setPosition(0, separator->getBottom() - S(20.f), kAlignLeft | kAlignTop);
    addChild(column);
    auto vertical = GUISeparator::create("static/data/gui/separators/dotted_vertical.png", getInnerHeight(), true);
    vertical->setPosition(column->getRight() + S(20.f), 0, kAlignLeft | kAlignBottom);
    addChild(vertical);
    m_infoPanel = std::make_shared<GUIMobilePaySystemInfoPanel>();
    m_infoPanel->init();
    // The panel takes what the column, the dotted line and the gap before the line leave over. An
    // inner width of 1000, a column of 300 and a line of 4 leave 676, and aligned to the right the
    // panel starts at 324, where the line ends.
    m_infoPanel->setSize(getInnerWidth() - column->getWidth() - vertical->getWidth() - S(20.f), getInnerHeight());
    m_infoPanel->setPosition(getInnerWidth(), 0, kAlignRight | kAlignBottom);
    addChild(m_infoPanel);
    // Linked before the filling, because fillPaySystems() ends by pressing the first row and the
    // list needs the panel as its target to pass a pick on.
    m_list->setTarget(m_infoPanel.get(), GUIMobilePaySystemList::kListId);
    fillPaySystems(*m_list);
}

void GUIMobilePayPage::onPageHidden() {
    removeAllChildren(true);
    m_list.reset();
    m_infoPanel.reset();
}

void GUIMobilePayPage::fillPaySystems(GUIMobilePaySystemList& list) {
    World* world = World::getInstance();
    std::vector<const PayType*> types;
    // Only pointers to the world's records are sorted; they are used within this call and not
    // kept.
    for (const auto& [id, record] : world->getPayTypes()) types.push_back(&record);
    // Systems with an equal order keep the sequence in which the world lists them, so the rows do
    // not swap places between shows.
    std::stable_sort(types.begin(), types.end(), [](const PayType* a, const PayType* b) {
        return a->m_fields.getDouble(kPageTypeOrder) < b->m_fields.getDouble(kPageTypeOrder);
    });
    UserVO* user = world->getUserVO();
    // Without a player the page behaves as for an ordinary player and leaves test systems out.
    const bool admin = user && user->isAdmin();
    std::shared_ptr<GUIMobilePaySystemListLabel> first;
    for (const PayType* type : types) {
        const PropertyBag& f = type->m_fields;
        // Skipped before a row is made, so a test system can never become the preselected row of
        // an ordinary player.
        if (f.getBool(kPageTypeTestMode) && !admin) continue;
        // A currency code that matches no record is priced in dollars, never in another row's currency.
        std::string format = kPageDefaultFormat;
        // The match is made on the code stored in the currency's fields, not on the key of the
        // container, and the first match wins.
        for (const auto& [code, currency] : world->getCurrencies())
            if (currency.m_fields.getInt(kPageCurrencyCode) == f.getInt(kPageTypeCurrency)) {
                format = currency.m_fields.getString(kPageCurrencyFormat);
                break;
            }
        // The arguments go by position, with three flags and then three strings side by side, so
        // swapping two of a kind would still compile. The flags are passed as terminal, phone,
        // hide real, which is not the order of their field numbers.
        auto row = std::make_shared<GUIMobilePaySystemListLabel>(
            f.getDouble(kPageTypeOrder), format, f.getDouble(kPageTypeRate), f.getDouble(kPageTypeAnte),
            f.getString(kPageTypeTitle), f.getBool(kPageTypeTerminal), f.getBool(kPageTypePhone),
            f.getBool(kPageTypeHideReal), f.getString(kPageTypeLink), f.getString(kPageTypeAdapter),
            f.getString(kPageTypeLogo), f.getInt(kPageTypeId));
        row->init();
        row->setTarget(&list, GUIMobilePaySystemList::kListId);
        list.addItem(row);
        if (!first) first = row;
    }
    // Sends the list the same kind of message as a press on the first row. If no system is left
    // after the filter, nothing is picked.
    if (first) notifyTarget(&list, first, GUIMobilePaySystemList::kListId, kUiPressed, {});
}
