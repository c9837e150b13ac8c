/*
 * Turns a journal event into the rows of a virtualized list. The page reads the journal and actor
 * maps from the event and hands them to the provider, which drops records without an actor, sorts
 * the rest newest first and puts a date header before each local day. Each row is stored as a
 * closure that owns copies of its data and composes its text only when asked. Headers and entries
 * share one index range, and a reset notice tells listeners that the rows were replaced.
 */
#include "modules/sea/shipyard/GUIShipJournalPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "core/utils/TimeText.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/GUIFrameButton.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/CopyToChat.h"
#include "protocol/events/PayloadRecords.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Numbers repeat among these constants because they index different bags: uid, time, act code and
// params belong to the journal record, while from, to and holder fullness belong to the params bag
// inside it.
constexpr PropertyBag::Field kJournalUid = 0;
constexpr PropertyBag::Field kJournalTime = 1;
constexpr PropertyBag::Field kJournalActCode = 2;
constexpr PropertyBag::Field kJournalParams = 3;
constexpr PropertyBag::Field kJournalFrom = 0;
constexpr PropertyBag::Field kJournalTo = 1;
constexpr PropertyBag::Field kJournalHolderFullness = 2;
constexpr PropertyBag::Field kJournalActorNick = 2;    // BaseUser "nick"
constexpr PropertyBag::Field kJournalSeaportActCode = 6;  // "seaportSettings" "actCode"
constexpr PropertyBag::Field kJournalAreaTitle = 25;      // "areas" "title"
constexpr int kJournalRowHeight = 40;
const char* const kJournalCopyButton = "static/data/gui/clans/copy_clipboard.png";
const char* const kJournalYellowLine = "static/data/gui/separators/vertical_yellow.png";
const char* const kJournalDottedLine = "static/data/gui/separators/dotted_vertical.png";
const char* const kJournalBottomLine = "static/data/gui/separators/horizontal_yellow.png";

/// The kind name of the code: the last "actCode" key (key order) whose value it is.
std::string journalKindName(int code) {
    const PropertyBag& seaport = World::getInstance()->getSeaportSettings().m_fields;
    // Without the setting the name is empty, which matches neither kind in describe, so the entry
    // gets no text.
    if (!seaport.count(kJournalSeaportActCode)) return std::string();
    std::string name;
    for (const auto& entry : seaport.get<AmfMap<int>>(kJournalSeaportActCode))
        if (entry.second == code) name = entry.first;
    return name;
}

// Returns a pointer so that an unknown area, which is null, differs from an area with an empty
// title. The string belongs to the area record.
const std::string* journalAreaTitle(int areaId) {
    const auto* area = World::getInstance()->getArea(areaId);
    return area ? &area->m_fields.getString(kJournalAreaTitle) : nullptr;
}

std::int64_t journalFloorDiv(std::int64_t value, std::int64_t by) {
    // C++ division rounds toward zero, which would put moments just before the epoch on day 0. For
    // -1 by 86400 the quotient is 0 with remainder -1; the signs differ, so the result becomes -1,
    // and the caller is left with second 86399 of that day, shown as 23:59.
    std::int64_t q = value / by;
    if (value % by != 0 && (value < 0) != (by < 0)) --q;
    return q;
}

}  // namespace

// ---- ShipJournalProvider ----

std::string ShipJournalProvider::describe(const JournalRecord& record, const std::string& nick) {
    const std::string kind = journalKindName(record.m_fields.getInt(kJournalActCode));
    const bool started = kind == "sailStarted";
    // An empty result does not remove the row: setRecords has already counted it, and it appears
    // with its time and no text.
    if (!started && kind != "sailFinished") return std::string();
    const PropertyBag& params = record.m_fields.get<JournalRecordParams>(kJournalParams).m_fields;
    const std::string* from = journalAreaTitle(params.getInt(kJournalFrom));
    const std::string* to = journalAreaTitle(params.getInt(kJournalTo));
    if (!from || !to) return std::string();
    // The nick is peer text: without the rewrite a "{", "<" or "(" in it would open elements
    // in the row and, through the copy button, in the player's chat input.
    const std::string safeNick = RichText::markupNick(nick);
    const std::string amount = std::to_string(params.getInt(kJournalHolderFullness));
    if (started)
        return formatString(
            localize(std::string("{userinfo %s} отплыл из \"%s\", направляясь к \"%s\". Количество сидиана на борту: %s")),
            safeNick, *from, *to, amount);
    // An arrival names the destination first, so the two areas swap places among the arguments
    // compared with the departure text.
    return formatString(
        localize(std::string("{userinfo %s} приплыл к \"%s\", отчалив от \"%s\". Количество сидиана на борту: %s")),
        safeNick, *to, *from, amount);
}

void ShipJournalProvider::setRecords(const AmfLongMap<BaseUser>& actors, const AmfLongMap<JournalRecord>& journal) {
    clear();
    // Holds pointers into the caller's maps, so sorting moves no records. They are valid only
    // during this call; whatever a row needs later is copied into its closure.
    struct Kept {
        const std::string* nick;
        const JournalRecord* record;
        double time;
    };
    std::vector<Kept> kept;
    kept.reserve(journal.size());
    for (const auto& entry : journal) {
        const auto actor = actors.find(entry.second.m_fields.getInt(kJournalUid));
        // The text needs the actor's nick, so a record whose uid has no actor is left out.
        if (actor == actors.end()) continue;
        kept.push_back({&actor->second.m_fields.getString(kJournalActorNick), &entry.second,
                        entry.second.m_fields.getDouble(kJournalTime)});
    }
    // Newest first; records with equal times keep the order of the journal map.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.time > b.time; });

    const std::int64_t offset = World::getInstance()->getTimezoneOffset();
    // In the worst case every record falls on a day of its own and brings a header, which makes
    // two rows per record.
    m_rows.reserve(kept.size() * 2);
    bool anyDay = false;
    std::int64_t lastDay = 0;
    for (const Kept& k : kept) {
        // Moments beyond the server's reach are held where the sum cannot overflow.
        const std::int64_t local =
            offset + Utils::serverInteger<std::int64_t>(k.time, -(std::int64_t{1} << 53), std::int64_t{1} << 53);
        // A local time of 90061 is day 1 with 3661 seconds left, shown as 01:01. Rounding down
        // keeps daySeconds between 0 and 86399, so the text always fits the buffer.
        const std::int64_t day = journalFloorDiv(local, 86400);
        const std::int64_t daySeconds = local - day * 86400;
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(daySeconds / 3600),
                      static_cast<int>(daySeconds % 3600 / 60));
        // The date text is that of the local day: a header whenever the day changes.
        const bool first = !anyDay || day != lastDay;
        // Sorting has put the entries of one day next to each other, so each day gets one header.
        // Days 5, 5, 4 give header, entry, entry, header, entry.
        if (first) {
            anyDay = true;
            lastDay = day;
            const std::string date = formatTime("%d.%m.%Y", static_cast<double>(local));
            m_rows.emplace_back([date] { return RecordInfo{false, true, date, std::string()}; });
        }
        // Nick and record are captured by value because the maps may be gone when the list asks
        // for the row. The text is composed at every call, so it follows the area titles and
        // settings of that moment.
        m_rows.emplace_back([first, stamp = std::string(time), nick = *k.nick, record = *k.record] {
            return RecordInfo{first, false, stamp, describe(record, nick)};
        });
    }
    // Sent only once m_rows is complete, since a listener may ask for rows in response.
    notifyChanged(CollectionChangesListener<int>::kReset, {});
}

ShipJournalProvider::RecordInfo ShipJournalProvider::getRecordInfo(int index) const {
    // An index outside the rows yields a default record instead of running a closure.
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return RecordInfo();
    return m_rows[static_cast<std::size_t>(index)]();
}

void ShipJournalProvider::confirmCopyToChat(const std::string& text) {
    ::confirmCopyToChat(text);
}

std::shared_ptr<GUIWidget> ShipJournalProvider::getItem(const int& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return nullptr;
    const RecordInfo info = m_rows[static_cast<std::size_t>(index)]();
    const bool entry = !info.isHeader;
    std::shared_ptr<GUIFrame> row;
    // The stripe follows the row index, and headers count too: the first entry under the first
    // header has index 1 and takes the odd colour. Headers get a plain frame without a fill.
    if (entry)
        row = GUIFilledRect::create(index % 2 == 1 ? cocos2d::ccColor3B{255, 227, 158} : cocos2d::ccColor3B{250, 209, 138},
                                    255);
    else
        row = GUIFrame::create();
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(3);
    row->setAutoWidth(true);
    row->setAutoHeight(true);

    auto block = [](int spacing) {
        auto frame = GUIFrame::create();
        frame->setLayout(GUIFrame::kLayoutHorizontal, spacing);
        frame->setLayoutAlign(3);
        frame->setAutoWidth(true);
        frame->setAutoHeight(true);
        return frame;
    };
    auto left = block(0);
    auto right = block(S(20.f));
    // Separators are collected because their length is the row height, which is unknown until the
    // text has been laid out.
    std::vector<std::shared_ptr<GUISeparator>> separators;
    auto vertical = [&separators](const char* image) {
        auto line = GUISeparator::create(image, 0, true);
        if (line) separators.push_back(line);
        return line;
    };

    // Stays null for a header; the later use is inside the entry branch as well.
    std::shared_ptr<GUISpriteButton> copy;
    if (entry) {
        // A horizontal layout runs right to left in rising order.
        if (auto line = vertical(kJournalYellowLine)) right->addChild(line, 0.f, 0);
        copy = GUISpriteButton::create(kJournalCopyButton);
        right->addChild(copy, 0.f, 1);
        // Laid out early because the text width below subtracts this block's width.
        right->updateLayout();
    }

    // An entry gives up the right block, two layout gaps of S(10) and the time label's S(100). At
    // a scale of 1, a row of 800 with a right block of 60 leaves 620 for the text. A header keeps
    // the whole width, and the max below keeps a narrow row from going negative.
    const int textWidth = m_rowWidth - (entry ? right->getWidth() + S(20.f) + S(100.f) : 0);
    auto view = GUICustomRichTextView::create(static_cast<float>(std::max(0, textWidth)), 0.f);
    view->setPadding(entry ? 0 : S(60.f), S(20.f), 0, S(20.f));
    RichTextStyle style = view->currentStyle();
    style.m_color = Gui::getNamedColor("standart");
    style.m_fontPath = entry ? Gui::getNormalFontPath() : Gui::getHugeFontPath();
    // The style has to be on the stack before setText, so that the text is built with it.
    view->pushStyle(style);
    const std::string shown = entry ? info.text : info.stamp;
    view->setText(shown);

    if (entry) {
        // The button outlives this call, so the text is captured by value. What gets copied is the
        // markup string given to the view, including the userinfo element.
        copy->setAction([shown] { ShipJournalProvider::confirmCopyToChat(shown); });
        if (auto line = vertical(kJournalDottedLine)) left->addChild(line, 0.f, 0);
        auto time = GUILabel::create(info.stamp, Gui::getNormalFontPath(), S(100.f), 1, false);
        time->setColor(Gui::getNamedColor("standart"));
        left->addChild(time, 0.f, 1);
        if (auto line = vertical(kJournalYellowLine)) left->addChild(line, 0.f, 2);
        left->updateLayout();
        // With the layout running right to left, order 0 puts the copy button's block at the right
        // edge, the text in the middle and the time at the left edge.
        row->addChild(right, 0.f, 0);
        row->addChild(view, 0.f, 1);
        row->addChild(left, 0.f, 2);
    } else {
        row->addChild(view, 0.f, 0);
    }
    // Two passes are needed. The first finds the row height from the wrapped text; the separators
    // are then stretched to it, and the blocks and the row are laid out again around their new
    // sizes.
    row->updateLayout();
    for (const auto& line : separators) line->setLength(row->getHeight());
    left->updateLayout();
    right->updateLayout();
    row->updateLayout();

    // Draws a horizontal line across the row. It is called after the last layout because it reads
    // the final width and height, and the line ignores the layout so that it takes no space among
    // the blocks.
    auto edge = [&row](int y, std::uint32_t align) {
        auto line = GUISeparator::create(kJournalBottomLine, row->getWidth(), false);
        if (!line) return;
        line->setLayoutIgnored(true);
        line->setPosition(0, y, align);
        row->addChild(line, 0.f, 0);
    };
    edge(0, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    // Only the first entry of a day draws a top line; later ones border on the bottom line of the
    // entry above.
    if (entry && info.firstOfDay) edge(row->getHeight(), GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    return row;
}

// ---- GUIShipJournalPage ----

GUIShipJournalPage::GUIShipJournalPage(int width, int height) {
    setSize(width, height);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setLayout(kLayoutVertical, S(16.f));
    setLayoutAlign(0x11);

    m_titleLabel = GUILabel::create(localize(std::string("Корабельный журнал")), Gui::getLargeBoldFontPath(), 0, 0,
                                    false);
    m_titleLabel->setColor(Gui::getNamedColor("standart"));
    addChild(m_titleLabel, 0.f, static_cast<int>(getChildCount()));

    // Whatever the padding and the title leave over, so the size, the padding and the title label
    // must be set up before this. A page that is too low gives 0 rather than a negative height.
    const int contentHeight =
        std::max(0, getHeight() - getPaddingTop() - getPaddingBottom() - m_titleLabel->getHeight() - S(4.f));
    m_content = GUIFrame::create(getInnerWidth(), contentHeight);
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(3);
    addChild(m_content, 0.f, static_cast<int>(getChildCount()));

    m_provider = std::make_shared<ShipJournalProvider>(getWidth() - getPaddingLeft() - getPaddingRight() - S(20.f));
    const int rowHeight = S(static_cast<float>(kJournalRowHeight));
    // Whole rows that fit: a content height of 550 with rows of 40 gives 13. The test avoids
    // dividing by zero if scaling takes the row height down to 0.
    m_list = GUIVirtualizedListPanel::create(m_provider, rowHeight, 1, rowHeight > 0 ? contentHeight / rowHeight : 0,
                                             false, false);
    m_list->setSize(getInnerWidth(), contentHeight);

    m_emptyLabel = GUILabel::create(localize(std::string("Нет записей")), Gui::getLargeFontPath(), 0, 0, false);
    m_emptyLabel->setColor(Gui::getNamedColor("standart"));
    // The label and the list share the content frame; onEvent shows one and hides the other.
    m_content->addChild(m_emptyLabel, 0.f, 0);
    m_content->addChild(m_list, 0.f, static_cast<int>(getChildCount()));
}

GUIShipJournalPage::~GUIShipJournalPage() {
    // Also done in onClose; repeating it here covers a page destroyed without being closed, which
    // would leave the model holding a dead listener.
    Model::getInstance()->removeListener(BusEvent::kShipJournal, this);
}

void GUIShipJournalPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId != BusEvent::kShipJournal) {
        GUIFrame::onEvent(eventId, sender, params);
        return;
    }
    // A missing parameter reads as an empty map, so an event without a journal shows the empty
    // label and clears the old rows.
    const auto journal = getParam<AmfLongMap<JournalRecord>>(params, "journal", AmfLongMap<JournalRecord>());
    const auto actors = getParam<AmfLongMap<BaseUser>>(params, "actors", AmfLongMap<BaseUser>());
    m_emptyLabel->setVisible(journal.empty());
    m_list->setVisible(!journal.empty());
    m_provider->setRecords(actors, journal);
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIShipJournalPage::onClose() {
    GUIFrame::onClose();
    Model::getInstance()->removeListener(BusEvent::kShipJournal, this);
}
