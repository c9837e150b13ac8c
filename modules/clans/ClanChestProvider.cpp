/*
 * Turns clan ledger records into list rows in two stages. setFilter resets the build and prepares
 * the bounds and the nick, then repeated buildNextRows calls move m_cursor through m_records and
 * append a closure to m_rows for each day header and each record that passes. Running a closure
 * yields the row's description, which makeRecordInfo composes from World's tables, and getItem
 * wraps that in widgets. The records should be in place and sorted by time before setFilter, as it
 * sizes the row storage from them and the day headers depend on neighbouring records.
 */
#include "modules/clans/ClanChestProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "core/utils/TimeText.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIFilledRect.h"
#include "modules/chat/CopyToChat.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Positions inside property bags. The same number can appear twice, as 0 does for the time and for
// the title, because the groups index different bags: the ledger record, the act code, the house
// and the area.
constexpr PropertyBag::Field kLedgerTime = 0;
constexpr PropertyBag::Field kLedgerNick = 2;
constexpr PropertyBag::Field kLedgerActCode = 5;
constexpr PropertyBag::Field kLedgerMoneyType = 6;
constexpr PropertyBag::Field kLedgerItemTpl = 7;
constexpr PropertyBag::Field kLedgerAmount = 8;
constexpr PropertyBag::Field kLedgerArea = 9;
constexpr PropertyBag::Field kLedgerHouse = 10;
constexpr PropertyBag::Field kActTitle = 0;   // "userlogActCodes"
constexpr PropertyBag::Field kActText = 1;
constexpr PropertyBag::Field kActColor = 2;
constexpr PropertyBag::Field kLedgerHouseTitle = 1;  // "houses"
constexpr PropertyBag::Field kLedgerAreaTitle = 25;  // "areas"
constexpr int kLedgerRowHeight = 40;
const char* const kLedgerCopyButton = "static/data/gui/clans/copy_clipboard.png";
const char* const kLedgerVerticalYellow = "static/data/gui/separators/vertical_yellow.png";
const char* const kLedgerDotted = "static/data/gui/separators/dotted_vertical.png";
const char* const kLedgerHorizontalYellow = "static/data/gui/separators/horizontal_yellow.png";
// Act names that count as ship operations; matchesKinds compares against them for the last kind
// flag.
const char* const kShipOperations[] = {"seaportBuildShip",   "seaportRepairShip",  "seaportRenameShip",
                                       "seaportUpgradeShip", "seaportEquipShip",   "seaportSpeedupShip",
                                       "seaportSummonShip",  "seaportDropShip"};

// Decides both which money kinds a record falls under and whether its amount is written as {real}
// or {money}.
bool ledgerIsReal(const ClanLedgerRecord& record) {
    return record.m_fields.getInt(kLedgerMoneyType) == World::getInstance()->getEnumValue("moneyType", "real");
}

std::string ledgerColour(int rgb) { return Utils::colorToString(static_cast<std::uint32_t>(rgb), 2); }

}  // namespace

ClanChestProvider::ClanChestProvider(int rowWidth, std::function<void()> onComplete)
    : m_onComplete(std::move(onComplete)), m_rowWidth(rowWidth) {}

ClanChestProvider::~ClanChestProvider() = default;

void ClanChestProvider::clear() {
    m_cursor = 0;
    // Swapping with an empty vector gives the storage back too, where clear() would keep the
    // capacity. The attached list is not told here.
    std::vector<std::function<RecordInfo()>>().swap(m_rows);
}

void ClanChestProvider::setFilter(const Filter& filter) {
    clear();
    m_filter = filter;
    // Without this, a first record on the day where the previous build ended would get no header.
    m_currentDay.clear();
    m_recordDate.clear();
    // A text that does not read as a date gives an empty bound.
    m_fromDate = filter.from.empty() ? std::string() : parseTime("%d-%m-%Y", "%Y-%m-%d", filter.from);
    m_toDate = filter.to.empty() ? std::string() : parseTime("%d-%m-%Y", "%Y-%m-%d", filter.to);
    m_upperNick = Utils::toUpper(filter.nick);
    m_recordTime.clear();
    // Room for one row per record and 40 more for day headers; beyond that the vector simply
    // grows.
    m_rows.reserve(m_records.size() + 40);
}

// The entries of matches follow the order of filter.kinds, so the two must change together. A
// record may fit several kinds, and one switched-on kind is enough. The sign splits war
// contributions: a non-real amount of -200 goes to the first kind, 0 or more to the second, and a
// real one to neither.
bool ClanChestProvider::matchesKinds(const Filter& filter, const ClanLedgerRecord& record) {
    if (std::none_of(filter.kinds.begin(), filter.kinds.end(), [](bool on) { return on; })) return true;
    const PropertyBag& f = record.m_fields;
    const std::string name = World::getInstance()->getLogConstName(f.getInt(kLedgerActCode));
    const bool real = ledgerIsReal(record);
    const int amount = f.getInt(kLedgerAmount);
    const int tpl = f.getInt(kLedgerItemTpl);
    // May be null; the two resource kinds then match nothing.
    const UserVO* user = World::getInstance()->getUserVO();
    bool matches[kKindCount] = {
        (name == "moneyFromClan" && !real) || (name == "clanWarContribution" && !real && amount < 0),
        (name == "moneyToClan" && !real) || (name == "clanWarContribution" && !real && amount >= 0),
        name == "moneyFromClan" && real,
        name == "moneyToClan" && real,
        name == "itemFromClanChest",
        name == "itemToClanChest",
        name == "farm" && tpl != 0 && user && user->isSidiansResourceItem(tpl),
        name == "farm" && tpl != 0 && user && user->isClanWarResourceItem(tpl),
        std::find(std::begin(kShipOperations), std::end(kShipOperations), name) != std::end(kShipOperations),
    };
    for (int i = 0; i < kKindCount; ++i)
        if (filter.kinds[static_cast<std::size_t>(i)] && matches[i]) return true;
    return false;
}

void ClanChestProvider::buildNextRows() {
    const int total = static_cast<int>(m_records.size());
    // An empty ledger also ends here, so neither the list nor the callback hears of it. The same
    // return keeps the completion from running twice in one build.
    if (m_cursor >= total) return;
    const double offset = World::getInstance()->getTimezoneOffset();
    const bool bounded = !m_filter.from.empty() || !m_filter.to.empty();
    // Rejected records count towards the slice as well, which bounds the work per call: 120
    // records take calls of 50, 50 and 20, whatever the filter lets through.
    for (int examined = 0; examined < kSliceRecords && m_cursor < total; ++examined) {
        // The cursor moves on before the filters run, so a continue below still uses the record
        // up.
        const ClanLedgerRecord& record = m_records[static_cast<std::size_t>(m_cursor++)];
        const PropertyBag& f = record.m_fields;
        const double local = offset + f.getDouble(kLedgerTime);
        // Year first and zero-padded, so comparing the strings compares the dates. A record dated
        // on either bound passes.
        if (bounded) m_recordDate = formatTime("%Y-%m-%d", local);
        if (!m_upperNick.empty() && Utils::toUpper(f.getString(kLedgerNick)) != m_upperNick) continue;
        if (!m_filter.from.empty() && m_recordDate < m_fromDate) continue;
        if (!m_filter.to.empty() && m_recordDate > m_toDate) continue;
        if (!matchesKinds(m_filter, record)) continue;
        // Seconds since local midnight, so 3725 becomes "01:02". The day text uses the same
        // shifted time, so header and clock agree.
        const std::int64_t seconds = local > 0 ? Utils::serverInt(local) % 86400 : 0;
        m_recordTime = formatString("%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60));
        const std::string day = formatTime("%d.%m.%Y", local);
        bool first = false;
        // m_currentDay outlives the call, so a day split between two slices gets one header.
        // Records out of time order would repeat headers.
        if (day != m_currentDay) {
            m_currentDay = day;
            m_rows.emplace_back([day] { return RecordInfo{false, true, day, std::string()}; });
            first = true;
        }
        // The closure holds its own copy of the record, so the row stays valid when the page
        // replaces or sorts m_records.
        m_rows.emplace_back([record, time = m_recordTime, first] { return makeRecordInfo(record, time, first); });
    }
    // The list is told once, after the last record, even if no row passed; the callback follows
    // when the rows are complete.
    if (m_cursor >= total) {
        notify();
        if (m_onComplete) m_onComplete();
    }
}

ClanChestProvider::RecordInfo ClanChestProvider::makeRecordInfo(const ClanLedgerRecord& record, const std::string& time,
                                                                bool firstInGroup) {
    World* world = World::getInstance();
    const PropertyBag& f = record.m_fields;
    const UserlogActCode* act = world->getUserlogActCode(f.getInt(kLedgerActCode));
    // An unknown act code keeps its row, with the time and an empty text.
    if (!act) return RecordInfo{firstInGroup, false, time, std::string()};
    // The nick is a player's text: the nick rewrite keeps it from opening elements in the row
    // and, through the copy button, in the chat input.
    std::string text = localize(std::string("Игрок")) + " {userinfo " + RichText::markupNick(f.getString(kLedgerNick)) + "} ";
    std::string op = act->m_fields.getString(kActText);
    if (op.empty()) op = act->m_fields.getString(kActTitle);
    if (op.find("%s") != std::string::npos) {
        const int houseId = f.getInt(kLedgerHouse);
        const House* house = houseId != 0 ? world->getHouse(houseId) : nullptr;
        // No house id and an id World does not know both end up as the bag.
        const std::string place =
            house ? house->m_fields.getString(kLedgerHouseTitle) : localize(std::string("Рюкзак"));
        op = formatString(op, place);
    }
    const int amount = f.getInt(kLedgerAmount);
    int rgb = act->m_fields.getInt(kActColor);
    // An act without its own colour takes one from the amount: brown for 0 and below, green from
    // 1.
    if (rgb == 0) rgb = static_cast<int>(Utils::colorToInt(Gui::getNamedColor(amount < 1 ? "brown" : "green")));
    const std::string colour = ledgerColour(rgb);
    const int tpl = f.getInt(kLedgerItemTpl);
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int. The sign is dropped, so -250 reads 250.
    const std::string magnitude = std::to_string(std::llabs(std::int64_t{amount}));
    // With an item the count is coloured; without one the operation is, and a zero amount is left
    // out.
    if (tpl != 0) {
        text += op + ": ";
        text += formatString("{item %s} -><font color=" + colour + ">%s</font>", std::to_string(tpl), magnitude) + " ";
    } else {
        text += "<font color=" + colour + ">" + op + "</font>: ";
        if (amount != 0) text += formatString(ledgerIsReal(record) ? "{real %s}" : "{money %s}", magnitude) + " ";
    }
    const int areaId = f.getInt(kLedgerArea);
    if (areaId != 0)
        if (const Area* area = world->getArea(areaId))
            text += "<b>" + localize(std::string("Локация")) + "</b>: " + area->m_fields.getString(kLedgerAreaTitle);
    return RecordInfo{firstInGroup, false, time, text};
}

ClanChestProvider::RecordInfo ClanChestProvider::getRecordInfo(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return RecordInfo();
    return m_rows[static_cast<std::size_t>(index)]();
}

std::shared_ptr<GUIWidget> ClanChestProvider::getItem(const int& index) {
    // A null pointer here means that there is no such row; inside the range each call builds a new
    // widget.
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return nullptr;
    const RecordInfo info = m_rows[static_cast<std::size_t>(index)]();
    std::shared_ptr<GUIFrame> row;
    if (info.isHeader) {
        row = GUIFrame::create();
    } else {
        // Parity is taken from the index among all rows, so day headers shift the striping too.
        const cocos2d::ccColor3B colour = index % 2 == 0 ? cocos2d::ccColor3B{250, 209, 138} : cocos2d::ccColor3B{255, 227, 158};
        row = GUIFilledRect::create(colour, 255);
    }
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(3);
    row->setAutoWidth(true);
    row->setAutoHeight(true);

    std::shared_ptr<GUIFrame> left;
    std::shared_ptr<GUIFrame> right;
    std::vector<std::shared_ptr<GUISeparator>> verticals;
    if (!info.isHeader) {
        left = GUIFrame::createAutoSized();
        left->setLayout(GUIFrame::kLayoutHorizontal, 0);
        left->setLayoutAlign(3);
        auto first = GUISeparator::create(kLedgerVerticalYellow, 0, true);
        auto time = GUILabel::create(info.caption, Gui::getNormalFontPath(), S(100.f), 1, false);
        time->setColor(Gui::getNamedColor("standart"));
        auto dotted = GUISeparator::create(kLedgerDotted, 0, true);
        left->addChild(first, 0.f, 0);
        left->addChild(time, 0.f, 0);
        left->addChild(dotted, 0.f, 0);
        verticals.push_back(first);
        verticals.push_back(dotted);

        right = GUIFrame::createAutoSized();
        right->setLayout(GUIFrame::kLayoutHorizontal, S(20.f));
        right->setLayoutAlign(3);
        auto copy = GUISpriteButton::create(kLedgerCopyButton);
        // The action keeps its own copy of the text, since info is gone once the row is returned.
        copy->setAction([text = info.text] { confirmCopyToChat(text); });
        auto last = GUISeparator::create(kLedgerVerticalYellow, 0, true);
        right->addChild(copy, 0.f, 0);
        right->addChild(last, 0.f, 0);
        verticals.push_back(last);
        // Both sides are laid out now because the width of the right one is needed just below.
        left->updateLayout();
        right->updateLayout();
    }
    // Beside the text a record row sets aside the right block, the time label's 100 units and the
    // two 10-unit gaps between three children. A header has no side blocks and takes the full
    // width.
    const int reserved = info.isHeader ? 0 : right->getWidth() + S(100.f) + 2 * S(10.f);
    auto view = GUICustomRichTextView::create(static_cast<float>(std::max(0, m_rowWidth - reserved)), 0.f);
    RichTextStyle style = view->currentStyle();
    style.m_fontPath = info.isHeader ? Gui::getHugeFontPath() : Gui::getNormalFontPath();
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    view->setPadding(info.isHeader ? S(60.f) : 0, S(20.f), 0, S(20.f));
    view->setText(info.isHeader ? info.caption : info.text);
    if (left) row->addChild(left, 0.f, 0);
    row->addChild(view, 0.f, 0);
    if (right) row->addChild(right, 0.f, 0);
    row->updateLayout();
    // The row's height is known only after the text has been laid out, so the vertical lines are
    // stretched now and the layouts run again from the inside out.
    for (const auto& line : verticals) line->setLength(row->getHeight());
    if (left) left->updateLayout();
    if (right) right->updateLayout();
    row->updateLayout();

    auto bottom = GUISeparator::create(kLedgerHorizontalYellow, row->getWidth(), false);
    // Left out of the layout, the line lies on the row's edge without taking a place among the
    // blocks or changing the finished size.
    bottom->setLayoutIgnored(true);
    bottom->setPosition(cocos2d::CCPoint(0.f, 0.f));
    row->addChild(bottom, 0.f, 0);
    // Only the first record under a day header draws a top line; other rows rely on the bottom
    // line of their neighbour.
    if (!info.isHeader && info.isFirstInGroup) {
        auto top = GUISeparator::create(kLedgerHorizontalYellow, row->getWidth(), false);
        top->setLayoutIgnored(true);
        top->setPosition(cocos2d::CCPoint(0.f, static_cast<float>(row->getHeight())));
        row->addChild(top, 0.f, 0);
    }
    return row;
}
