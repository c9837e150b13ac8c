/*
 * Provides the common base of the clan window's pages, which fills the shared caption bar, and the
 * page that shows the clan's ledger with its filters. The refresh button sends a request, and the
 * reply comes back as an event to onLedger(), which copies and sorts the records and hands them to
 * the row provider. Rows are then built piecemeal from update() while a spinner replaces the list;
 * m_busy and m_spinnerCountdown decide when the list returns. Filtering reads the controls and
 * rebuilds from records already held, without a new request. An open hint label means that no
 * ledger is on show, and the filter actions do nothing then.
 */
#include "modules/clans/ClanPages.h"

#include <algorithm>

#include <boost/any.hpp>
#include <boost/date_time/gregorian/gregorian.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/clans/GUICalendarFrame.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanMembersListFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIAuctionButton.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

// The caption stays unlocalized here and is translated when the page is shown. The fractional size
// is truncated to whole units.
GUIClanPage::GUIClanPage(const std::string& icon, const std::string& title, float width, float height,
                         const std::shared_ptr<GUIPropertySheet>& sheet, std::string caption, std::string helpTopic)
    : GUIPropertyPage(icon, title, nullptr),
      m_sheet(sheet),
      m_caption(std::move(caption)),
      m_helpTopic(std::move(helpTopic)) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setSize(static_cast<int>(width), static_cast<int>(height));
}

GUIClanPage::~GUIClanPage() = default;

// The caption bar belongs to the sheet, so what it held before is removed first. A derived page
// that adds its own widgets to the bar has to do so after calling this, or they are removed again.
void GUIClanPage::onPageShown() {
    // The sheet is held weakly, so it may be gone by now; the help topic is still set in that
    // case.
    if (auto sheet = m_sheet.lock()) {
        if (const auto& bar = sheet->getCaption()) {
            bar->removeAllChildren(true);
            if (!m_caption.empty()) {
                auto label = GUILabel::create(localize(std::string(m_caption)), Gui::getLargeBoldFontPath(), 0, 0, false);
                label->setColor(Gui::getNamedColor("standart"));
                bar->addChild(label);
            }
            bar->updateLayout();
        }
    }
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (gui && gui->getClanInfoWindow()) gui->getClanInfoWindow()->setHelpTopic(m_helpTopic);
}

namespace {

// The constructor and the destructor both loop over this array, which keeps registrations and
// removals paired when an id is added.
constexpr int kLedgerEvents[] = {BusEvent::kClanLedger, BusEvent::kClanMemberChanged, BusEvent::kClanRoleChanged,
                                 BusEvent::kClanRoleRemoved};
constexpr PropertyBag::Field kChestRecordUid = 1;
constexpr PropertyBag::Field kChestRecordNick = 2;
constexpr PropertyBag::Field kChestRecordActCode = 5;
constexpr PropertyBag::Field kChestRecordTime = 0;
constexpr PropertyBag::Field kChestMemberNick = 2;          // BaseUser "nick"
constexpr PropertyBag::Field kChestExpirationDays = 18;     // "clanSettings" "ledgerExpirationDays"
constexpr int kChestRowHint = 40;
// The least number of update() calls for which the spinner stays up, so that a quick build does
// not make it flicker. update() counts 3, 2, 1, 0 and shows the list on reaching 0 if the build is
// done; a longer build holds the spinner until it ends.
constexpr int kChestSpinnerUpdates = 3;
// The page's face under the retention line (the big window's body).
constexpr cocos2d::ccColor3B kChestPageFace{210, 190, 150};
const char* const kChestPanel = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kChestEditTileset = "static/data/gui/tilesets/general/edit_fields/edit_chat_";
const char* const kChestYellowNormal = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";
const char* const kChestYellowPressed = "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h34_";
const char* const kChestGear = "static/data/gui/icons/gear_normal.png";
const char* const kChestSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kChestDatePlaceholder = "дд.мм.гггг";
// Indexed by kind: entry i is the picture of m_kindBoxes[i] and goes with filter.kinds[i]. In the
// first three pairs "down" comes before "up", and the grid order below swaps them for display
// only.
const char* const kChestKindIcons[] = {
    "static/data/gui/clans/gold_down.png", "static/data/gui/clans/gold_up.png",
    "static/data/gui/clans/real_down.png", "static/data/gui/clans/real_up.png",
    "static/data/gui/clans/bag_down.png",  "static/data/gui/clans/bag_up.png",
    "static/data/gui/clans/crystal.png",   "static/data/gui/clans/clanWarIconSwordsFilter.png",
    "static/data/gui/clans/ship.png"};
// The grid's cells by box index: up before down in each pair.
constexpr int kChestGridOrder[] = {1, 0, 3, 2, 5, 4, 6, 7, 8};

// Holds the replaceable source of the current day. It is created on first use and starts empty,
// which today() takes as "use the system's local day".
GUIClanChestPage::Clock& chestClock() {
    static GUIClanChestPage::Clock clock;
    return clock;
}

/// A frame over the whole area, outside its layout, that keeps its one child centred.
std::shared_ptr<GUIFrame> centredOverlay(const std::shared_ptr<GUIWidget>& child, const GUIWidget& area) {
    // The size is copied from the area at this moment and does not follow later changes. Being
    // ignored by the parent's layout, the overlay takes no slot among the stacked children.
    auto overlay = GUIFrame::create(area.getWidth(), area.getHeight());
    overlay->setLayout(GUIFrame::kLayoutVertical, 0);
    overlay->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    overlay->setLayoutIgnored(true);
    overlay->setPosition(cocos2d::CCPoint(0.f, 0.f));
    overlay->addChild(child);
    return overlay;
}

// Lays out the overlay again, which is needed after the label's text changes or it is opened,
// since its size may differ from the last time. A widget whose parent is not a frame is left
// alone.
void centreIn(const std::shared_ptr<GUIWidget>& widget, const GUIWidget&) {
    if (auto overlay = dynamic_cast<GUIFrame*>(widget->getParent())) overlay->updateLayout();
}

// Used both to fill the date buttons and to recognise an unset date in readFilter(), so the two
// texts agree.
std::string chestPlaceholder() { return localize(std::string(kChestDatePlaceholder)); }

}  // namespace

// Passing an empty clock brings back the system day.
void GUIClanChestPage::setClock(Clock clock) { chestClock() = std::move(clock); }

boost::gregorian::date GUIClanChestPage::today() {
    if (chestClock()) return chestClock()();
    return boost::gregorian::day_clock::local_day();
}

// Both calendars start on today, yet the buttons show the placeholder, so no date limit applies
// until a day is picked. The page is built once in full; showing it later changes just its state.
GUIClanChestPage::GUIClanChestPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                                   const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Бухгалтерия", "window_clan_money"),
      m_fromDay(today()),
      m_toDay(today()) {
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    // Set before m_content is created, because the content takes its size from the page's inner
    // area.
    setPadding(0, 0, 0, S(10.f));

    m_content = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_content->setLayout(kLayoutVertical, S(6.f));
    m_content->setLayoutAlign(kAlignCenterX | kAlignTop);
    const int contentWidth = m_content->getInnerWidth();

    // The gear of the caption bar.
    m_gearFrame = GUIFrame::createAutoSized();
    // The gear frame is not a child of the page. onPageShown() puts it in the sheet's caption bar,
    // and this member keeps it alive when the bar is cleared.
    m_gearFrame->setLayout(kLayoutVertical, 0);
    m_gearFrame->setPadding(0, S(4.f), 0, 0);
    m_gearButton = GUISpriteButton::create(kChestGear);
    m_gearButton->setTarget(this, 0);
    m_gearFrame->addChild(m_gearButton);
    m_gearFrame->updateLayout();

    // The filter panel: three field columns and the button row.
    auto panel = GUIFrame::create(std::max(0, contentWidth - S(20.f)), 0);
    panel->setLayout(kLayoutHorizontal, 0);
    panel->setLayoutAlign(0x24);
    panel->setPadding(S(30.f), S(16.f), S(30.f), S(16.f));
    panel->setAutoHeight(true);
    panel->addDecoration(Tileset::create(0, kChestPanel, 8));

    // Built ahead of the columns because its measured width decides how much they get; it is added
    // to the panel after them.
    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(10.f));
    buttons->setLayoutAlign(kAlignLeft | kAlignCenterY);
    buttons->setPadding(S(60.f), 0, 0, 0);
    m_filterButton = Gui::Default::createLightGreenTextButton(localize(std::string("Фильтровать")), [this] { applyFilter(); });
    m_resetButton = Gui::Default::createLightRedTextButton(localize(std::string("Сбросить")), [this] { resetFilter(); });
    // Nothing changes on the page at the click itself; the reply arrives later as kClanLedger.
    m_refreshButton = Gui::Default::createLightGreenTextButton(localize(std::string("Обновить")),
                                                               [] { ScriptClient::getClanLedger(); });
    buttons->addChild(m_filterButton, 0.f, 0);
    buttons->addChild(m_resetButton, 0.f, 0);
    buttons->addChild(m_refreshButton, 0.f, 0);
    buttons->updateLayout();

    // The three columns share what the buttons leave. An inner width of 1000 with buttons 398 wide
    // gives (1000 - 398) / 3 = 200 each, the remainder being dropped.
    const int columnWidth = std::max(0, (panel->getInnerWidth() - buttons->getWidth()) / 3);
    const char* captions[] = {"Имя игрока:", "С:", "По:"};
    for (int i = 0; i < 3; ++i) {
        auto column = GUIFrame::create(columnWidth, 0);
        column->setLayout(kLayoutVertical, S(10.f));
        column->setLayoutAlign(0x24);
        column->setAutoHeight(true);
        std::shared_ptr<GUIWidget> control;
        if (i == 0) {
            RichTextStyle style;
            style.setFont(Gui::getNormalFontPath());
            style.m_color = Gui::getNamedColor("standart");
            auto tileset = Tileset::create(0, kChestEditTileset, 8);
            // The field is at least S(34) high and grows when the borders of its background need
            // more. Without a tileset it keeps S(34) and gets no background.
            const int height = tileset ? std::max(tileset->getBordersHeight(), S(34.f)) : S(34.f);
            m_nameField = GUIRichTextEdit::create(
                cocos2d::CCSize(static_cast<float>(columnWidth), static_cast<float>(height)), true, style, true);
            if (tileset) m_nameField->setBackground(tileset);
            m_nameField->setTarget(this, 0);
            control = m_nameField;
        } else {
            auto button = GUIAuctionButton::createWithLabel(columnWidth, chestPlaceholder(), kChestYellowNormal,
                                                            kChestYellowPressed);
            button->setTarget(this, 0);
            (i == 1 ? m_fromButton : m_toButton) = button;
            control = button;
        }
        auto caption = GUILabel::create(localize(std::string(captions[i])), Gui::getNormalBoldFontPath(), 0, 0, false);
        caption->setColor(Gui::getNamedColor("standart"));
        // A vertical layout puts its first child lowest: the control, then its caption above.
        column->addChild(control, 0.f, 0);
        column->addChild(caption, 0.f, 0);
        column->updateLayout();
        panel->addChild(column, 0.f, 0);
    }
    panel->addChild(buttons, 0.f, 0);
    panel->updateLayout();

    // The retention line.
    auto retention = GUIFrame::create(contentWidth, 0);
    retention->setLayout(kLayoutHorizontal, 0);
    retention->setLayoutAlign(6);
    retention->setPadding(S(30.f), 0, S(30.f), 0);
    retention->setAutoHeight(true);
    const int days = World::getInstance()->getClanSettings().m_fields.getInt(kChestExpirationDays);
    m_retentionLabel = GUILabel::create(
        formatString(localize(std::string("Срок хранения истории операций (в днях): %s")), std::to_string(days)),
        Gui::getNormalBoldFontPath(), retention->getInnerWidth(), 0, false);
    // The page's face is light: "red" is darkened in its own hue until the line reads there.
    m_retentionLabel->setColor(Gui::readableOn(Gui::getNamedColor("red"), kChestPageFace));
    retention->addChild(m_retentionLabel);
    retention->updateLayout();

    // The kind filter popup's content.
    m_kindFilterFrame = GUIFrame::createAutoSized();
    m_kindFilterFrame->setLayout(kLayoutHorizontal, 0);
    m_kindFilterFrame->setLayoutAlign(3);
    m_kindFilterFrame->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    m_kindFilterFrame->addDecoration(Tileset::create(0, kChestPanel, 8));
    for (int i = 0; i < kKindCount; ++i) {
        m_kindBoxes[static_cast<std::size_t>(i)] = Gui::Default::createYellowIconCheckBox(kChestKindIcons[i], "");
        // All kinds start ticked, so the first filter read from the boxes excludes none of them.
        m_kindBoxes[static_cast<std::size_t>(i)]->setChecked(true);
    }
    // Ticks the boxes without filtering. The list is rebuilt after the popup closes, through
    // m_refilterRequested.
    auto showAll = Gui::Default::createLightYellowTextButton(localize(std::string("Показать все")), [this] {
        for (const auto& box : m_kindBoxes) box->setChecked(true);
    });
    m_showAllButton = showAll;
    // Boxes and button share the wider of the two widths so that the grid lines up. With a cell of
    // 100 and a gap of 4 the grid is (100 + 4) * 4 = 416 wide, room for four in a line.
    const int cell = std::max(showAll->getWidth(), m_kindBoxes[0]->getWidth());
    auto grid = GUIFrame::create((cell + S(4.f)) * 4, 0);
    grid->setLayout(kLayoutGrid, S(4.f));
    grid->setAutoHeight(true);
    // The order affects just the place in the grid: box 1 is added first, then box 0. The indices
    // in m_kindBoxes, and so in the filter, stay as they were.
    for (int index : kChestGridOrder) {
        const auto& box = m_kindBoxes[static_cast<std::size_t>(index)];
        box->setAutoWidth(false);
        box->setSize(cell, box->getHeight());
        box->updateLayout();
        grid->addChild(box, 0.f, 0);
    }
    showAll->setAutoWidth(false);
    showAll->setSize(cell, showAll->getHeight());
    showAll->updateLayout();
    grid->addChild(showAll, 0.f, 0);
    grid->updateLayout();
    m_kindFilterFrame->addChild(grid);
    m_kindFilterFrame->updateLayout();

    // Created before the list so that its height can be subtracted from the list's. The four
    // stacked parts have three gaps, hence 3 * S(6). For example, 600 - 18 - 30 - 100 - 4 leaves
    // 448, and with rows of 40 that makes 11 visible rows.
    auto separator = GUISeparator::create(kChestSeparator, contentWidth, false);

    // The list and the spinner.
    const int listHeight = std::max(0, m_content->getInnerHeight() - 3 * S(6.f) - retention->getHeight() -
                                           panel->getHeight() - separator->getHeight());
    // Kept at 1 or more because it divides the list height on the next line.
    const int rowHint = std::max(1, S(static_cast<float>(kChestRowHint)));
    m_visibleRowCount = listHeight / rowHint;
    // The provider's callback just clears m_busy. Swapping the spinner for the list is left to
    // update(), which also waits for the countdown.
    m_provider = std::make_shared<ClanChestProvider>(getWidth() - getPaddingLeft() - getPaddingRight() - S(20.f),
                                                     [this] { m_busy = false; });
    // The count passed here is at least 1 even when the list has no height left, while
    // m_visibleRowCount may be 0.
    m_list = GUIVirtualizedListPanel::create(m_provider, rowHint, 1, std::max(1, m_visibleRowCount), false, false);
    m_list->setSize(contentWidth, listHeight);
    m_listHolder = GUIFrame::create(contentWidth, listHeight);
    m_listHolder->setLayout(kLayoutHorizontal, 0);
    m_listHolder->setLayoutAlign(3);
    m_listHolder->setAutoWidth(false);
    m_listHolder->setAutoHeight(false);
    m_spinner = GUISimpleGear::create(180.f);
    m_spinner->close();
    m_listHolder->addChild(m_list, 0.f, 0);
    m_listHolder->addChild(m_spinner, 0.f, 0);
    m_listHolder->updateLayout();

    // Top to bottom: the filter panel, the retention line, the separator, the list.
    m_content->addChild(m_listHolder, 0.f, 0);
    m_content->addChild(separator, 0.f, 0);
    m_content->addChild(retention, 0.f, 0);
    m_content->addChild(panel, 0.f, 0);
    m_content->updateLayout();
    addChild(m_content, 0.f, 0);

    m_hintLabel = GUILabel::create(localize(std::string("Нажмите кнопку \"Обновить\"")), Gui::getLargeBoldFontPath(), 0, 0,
                                   false);
    m_hintLabel->setColor(Gui::getNamedColor("standart"));
    m_hintLabel->close();
    m_noPermissionLabel = GUILabel::create(localize(std::string("У вас недостаточно полномочий для просмотра этой страницы")),
                                           Gui::getLargeBoldFontPath(), 0, 0, false);
    m_noPermissionLabel->setColor(Gui::getNamedColor("standart"));
    m_noPermissionLabel->close();
    // The two labels have different parents on purpose. The refusal sits on the page itself,
    // because m_content is closed when it shows; the hint sits inside m_content and disappears
    // with it.
    addChild(centredOverlay(m_noPermissionLabel, *this), 0.f, 0);
    m_content->addChild(centredOverlay(m_hintLabel, *m_content), 0.f, 0);
    updateLayout();
    centreIn(m_hintLabel, *m_content);
    centreIn(m_noPermissionLabel, *this);

    for (int id : kLedgerEvents) Model::getInstance()->addListener(id, this);
}

GUIClanChestPage::~GUIClanChestPage() {
    for (int id : kLedgerEvents) Model::getInstance()->removeListener(id, this);
}

// Collects the controls into a filter. A date button that still shows the placeholder becomes an
// empty string, while a picked day is passed on as its text, such as "05.03.2024".
ClanChestProvider::Filter GUIClanChestPage::readFilter() const {
    ClanChestProvider::Filter filter;
    filter.nick = m_nameField->getText();
    const std::string placeholder = chestPlaceholder();
    const std::string from = m_fromButton->getText();
    const std::string to = m_toButton->getText();
    filter.from = from == placeholder ? std::string() : from;
    filter.to = to == placeholder ? std::string() : to;
    for (int i = 0; i < kKindCount; ++i)
        filter.kinds[static_cast<std::size_t>(i)] = m_kindBoxes[static_cast<std::size_t>(i)]->isChecked();
    return filter;
}

// Shows the spinner in place of the list and arms the countdown. m_busy stays set until the
// provider's callback clears it.
void GUIClanChestPage::startBuild() {
    m_busy = true;
    m_spinner->open();
    m_list->close();
    m_spinnerCountdown = kChestSpinnerUpdates;
    m_listHolder->updateLayout();
}

// Rebuilds the rows from the records already held. While the hint is open there is no ledger to
// filter, so the call has no effect.
void GUIClanChestPage::applyFilter() {
    if (m_hintLabel->isVisible()) return;
    m_provider->clear();
    m_provider->notify();
    // Precedes setFilter() so that a finish reported by the provider comes after m_busy is set;
    // the other way round, the flag could stay set and the spinner would not go away.
    startBuild();
    m_provider->setFilter(readFilter());
}

void GUIClanChestPage::resetFilter() {
    if (m_hintLabel->isVisible()) return;
    m_provider->clear();
    m_provider->notify();
    startBuild();
    m_nameField->setText("");
    m_fromButton->setText(chestPlaceholder());
    m_toButton->setText(chestPlaceholder());
    for (const auto& box : m_kindBoxes) box->setChecked(false);
    // Installs a default filter instead of reading the controls back, so the result does not
    // depend on the boxes just unticked.
    m_provider->setFilter(ClanChestProvider::Filter());
}

// Runs when the page is shown and after member or role changes, since either may alter the
// player's rights. In both outcomes the loaded ledger is dropped, and an allowed player has to
// press refresh to see it again.
void GUIClanChestPage::checkAccess() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    // With no world or user the answer is a refusal.
    const bool allowed = user && user->hasClanPermission("chest_log");
    m_provider->clear();
    m_provider->notify();
    if (allowed) {
        m_content->open();
        m_noPermissionLabel->close();
        m_hintLabel->open();
        centreIn(m_hintLabel, *m_content);
    } else {
        m_content->close();
        m_noPermissionLabel->open();
        centreIn(m_noPermissionLabel, *this);
    }
    if (allowed)
        m_gearFrame->open();
    else
        m_gearFrame->close();
    m_provider->records().clear();
    m_provider->setCursor(0);
    // A build that was running has nothing left to build: no spinner over the empty list.
    m_busy = false;
    m_spinner->close();
    m_list->open();
    // -1 means that no countdown is running, so update() will not swap the spinner and the list on
    // its own.
    m_spinnerCountdown = -1;
    m_listHolder->updateLayout();
}

void GUIClanChestPage::onLedger(const EventParams& params) {
    m_provider->clear();
    m_provider->notify();
    m_content->open();
    m_noPermissionLabel->close();
    // These point into the event's parameters and are not copies, so they are good only during
    // this call. A missing key or a value of another type leaves the pointer null: without a
    // ledger the reply counts as empty, without members the recorded nicks are kept.
    const AmfLongMap<ClanLedgerRecord>* ledger = nullptr;
    const AmfLongMap<BaseUser>* members = nullptr;
    if (auto it = params.find("clanLedger"); it != params.end())
        ledger = boost::any_cast<AmfLongMap<ClanLedgerRecord>>(&it->second);
    if (auto it = params.find("clanMembers"); it != params.end())
        members = boost::any_cast<AmfLongMap<BaseUser>>(&it->second);
    if (!ledger || ledger->empty()) {
        // An empty reply drops a shown ledger too: nothing of the clan's history is left to show.
        m_provider->records().clear();
        m_provider->setCursor(0);
        m_busy = false;
        m_spinner->close();
        m_spinnerCountdown = -1;
        m_list->open();
        m_hintLabel->setText(localize(std::string("Нет записей")));
        // Besides informing the player, the open hint turns applyFilter() and resetFilter() into
        // no-ops.
        m_hintLabel->open();
        centreIn(m_hintLabel, *m_content);
        m_listHolder->updateLayout();
        return;
    }
    // An earlier empty reply may have changed the text, so it is put back before the label is
    // hidden.
    m_hintLabel->setText(localize(std::string("Нажмите кнопку \"Обновить\"")));
    m_hintLabel->close();
    startBuild();
    m_names.clear();
    World* world = World::getInstance();
    std::vector<ClanLedgerRecord> copies;
    copies.reserve(ledger->size());
    for (const auto& entry : *ledger) {
        // A copy is needed because the nick may be replaced and the event's map is const. If the
        // record's user id is found among the members, their nick overrides the recorded one; for
        // someone no longer listed the recorded nick stays.
        ClanLedgerRecord copy = entry.second;
        if (members) {
            const auto member = members->find(copy.m_fields.getInt(kChestRecordUid));
            if (member != members->end())
                copy.m_fields[kChestRecordNick] = member->second.m_fields.getString(kChestMemberNick);
        }
        // Read after the replacement, so the name picker offers the same names as the rows.
        // "clanWarContribution" records and empty nicks add no name, but the records themselves
        // still go to the list.
        const std::string& nick = copy.m_fields.getString(kChestRecordNick);
        if (world->getLogConstName(copy.m_fields.getInt(kChestRecordActCode)) != "clanWarContribution" && !nick.empty())
            m_names.insert(nick);
        copies.push_back(std::move(copy));
    }
    // Newest first: times 100, 300, 200 become 300, 200, 100. Records with equal times have no
    // guaranteed order among themselves.
    std::sort(copies.begin(), copies.end(), [](const ClanLedgerRecord& a, const ClanLedgerRecord& b) {
        return a.m_fields.getDouble(kChestRecordTime) > b.m_fields.getDouble(kChestRecordTime);
    });
    // Taken from the controls, so a refresh keeps the filter the player has entered. setFilter()
    // comes last because the records must be in place before rows are built from them.
    const ClanChestProvider::Filter filter = readFilter();
    m_provider->clear();
    m_provider->records() = std::move(copies);
    m_provider->setFilter(filter);
}

void GUIClanChestPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kClanLedger:
            onLedger(params);
            break;
        case BusEvent::kClanMemberChanged:
        case BusEvent::kClanRoleChanged:
        case BusEvent::kClanRoleRemoved:
            checkAccess();
            break;
        default:
            break;
    }
    // The base class receives the event as well, whether or not it was handled here.
    GUIClanPage::onEvent(eventId, sender, params);
}

// Drives the build step by step. The spinner is handled before buildNextRows(), so a build that
// ends in this call is noticed in the next one at the earliest.
void GUIClanChestPage::update(float dt) {
    // Stops at 0 and waits there while m_busy is set; the swap back to the list then sets it to
    // -1, so it happens once per build.
    if (m_spinnerCountdown > 0) --m_spinnerCountdown;
    if (m_busy) {
        if (!m_spinner->isOpen()) m_spinner->open();
        if (m_list->isOpen()) m_list->close();
    } else if (m_spinnerCountdown == 0) {
        m_spinner->close();
        m_list->open();
        m_spinnerCountdown = -1;
        m_listHolder->updateLayout();
    }
    m_provider->buildNextRows();
    // The flag is lowered before filtering, so one closing of the kind popup leads to one rebuild.
    if (m_refilterRequested) {
        m_refilterRequested = false;
        applyFilter();
    }
    GUIClanPage::update(dt);
}

// Opens a calendar for either end of the range. The chosen day is kept both as a date, where the
// calendar opens next time, and as the button's text, which readFilter() uses. The list does not
// change until the filter button is pressed or another refilter happens.
void GUIClanChestPage::pickDate(bool from) {
    const auto& button = from ? m_fromButton : m_toButton;
    std::weak_ptr<GUIAuctionButton> weakButton = button;
    auto calendar = std::make_shared<GUICalendarFrame>(
        from ? m_fromDay : m_toDay, [this, from, weakButton](const boost::gregorian::date& date) {
            (from ? m_fromDay : m_toDay) = date;
            // The calendar holds the button weakly, so it does not prolong the button's life. 5
            // March 2024 is written as "05.03.2024", with zeros filling the day and month to two
            // digits.
            if (auto target = weakButton.lock())
                target->setText(formatString("%02d.%02d.%04d", static_cast<int>(date.day()),
                                             static_cast<int>(date.month()), static_cast<int>(date.year())));
        });
    calendar->init();
    PopupRequest request(Gui::kPopupClanChestB, calendar, button);
    request.area = getSharedPtr();
    request.preferredSides = {0};
    World* world = World::getInstance();
    if (auto gui = world ? world->getMainGUI() : nullptr) gui->showPopup(request);
}

// Handles clicks on the gear, the two date buttons and the name field, which end here; other
// events go on to the base class. The text buttons do not pass through these branches, as they
// carry their own callbacks.
void GUIClanChestPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    const bool click = code == kUiClicked;
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (click && sender && sender == m_gearButton.get()) {
        PopupRequest request(Gui::kPopupClanChestA, m_kindFilterFrame, m_gearFrame);
        request.area = getSharedPtr();
        request.extraHitWidgets = {getSharedPtr()};
        // Ticking boxes does not rebuild the list each time; closing the popup requests one
        // rebuild, which the next update() carries out. It is requested even if no box was
        // changed.
        request.onCloseAction = [this] { m_refilterRequested = true; };
        if (gui) gui->showPopup(request);
        return;
    }
    if (click && sender && sender == m_fromButton.get()) return pickDate(true);
    if (click && sender && sender == m_toButton.get()) return pickDate(false);
    // A click in the field (which also starts its editing: that report would toggle the picker
    // off again).
    if (click && sender && sender == m_nameField.get()) {
        // The names come from the last ledger that had records, so before the first one there is
        // nothing to offer and no picker opens.
        if (m_names.empty()) return;
        // The picker's callback may run after the field is gone, and the weak pointer makes it do
        // nothing then.
        std::weak_ptr<GUIRichTextEdit> weakField = m_nameField;
        auto picker = std::make_shared<GUIClanMembersListFrame>(m_names, [weakField](const std::string& nick) {
            if (auto field = weakField.lock()) field->setText(nick);
        });
        picker->init();
        PopupRequest request(Gui::kPopupClanChestC, picker, m_nameField);
        request.preferredSides = {1};
        request.extraHitWidgets = {m_fromButton};
        if (gui) gui->showPopup(request);
        return;
    }
    GUIClanPage::onWidgetEvent(sender, eventId, code, point);
}

// Each showing starts over: checkAccess() drops the earlier ledger and picks the hint or the
// refusal. The hint is closed first, so it is reopened only for a player who has access.
void GUIClanChestPage::onPageShown() {
    m_hintLabel->setText(localize(std::string("Нажмите кнопку \"Обновить\"")));
    m_hintLabel->close();
    m_busy = false;
    checkAccess();
    // The caption "Бухгалтерия" and the help topic, then the gear beside the caption.
    GUIClanPage::onPageShown();
    if (auto sheet = m_sheet.lock())
        if (const auto& bar = sheet->getCaption()) {
            // Has to follow the base call, which empties the bar. The gear's own visibility was
            // already set by checkAccess().
            bar->addChild(m_gearFrame, 0.f, 0);
            bar->updateLayout();
        }
}

// Lets go of the built rows and closes the gear's popup, whose anchor stands in the caption bar
// shared with the sheet's other pages.
void GUIClanChestPage::onPageHidden() {
    m_provider->clear();
    m_provider->notify();
    Gui::closePopups(Gui::kPopupClanChestA);
}
