#include "modules/sea/shipyard/GUIShipJournalPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/TimeText.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/CopyToChat.h"
#include "protocol/events/PayloadRecords.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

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

/// The kind name of the code: the last "actCode" key (key order) whose value it is.
std::string journalKindName(int code) {
    const PropertyBag& seaport = World::getInstance()->getSeaportSettings().m_fields;
    if (!seaport.count(kJournalSeaportActCode)) return std::string();
    std::string name;
    for (const auto& entry : seaport.get<AmfMap<int>>(kJournalSeaportActCode))
        if (entry.second == code) name = entry.first;
    return name;
}

const std::string* journalAreaTitle(int areaId) {
    const auto* area = World::getInstance()->getArea(areaId);
    return area ? &area->m_fields.getString(kJournalAreaTitle) : nullptr;
}

std::int64_t journalFloorDiv(std::int64_t value, std::int64_t by) {
    std::int64_t q = value / by;
    if (value % by != 0 && (value < 0) != (by < 0)) --q;
    return q;
}

}  // namespace

// ---- ShipJournalProvider ----

std::string ShipJournalProvider::describe(const JournalRecord& record, const std::string& nick) {
    const std::string kind = journalKindName(record.m_fields.getInt(kJournalActCode));
    const bool started = kind == "sailStarted";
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
    return formatString(
        localize(std::string("{userinfo %s} приплыл к \"%s\", отчалив от \"%s\". Количество сидиана на борту: %s")),
        safeNick, *to, *from, amount);
}

void ShipJournalProvider::setRecords(const AmfLongMap<BaseUser>& actors, const AmfLongMap<JournalRecord>& journal) {
    clear();
    struct Kept {
        const std::string* nick;
        const JournalRecord* record;
        double time;
    };
    std::vector<Kept> kept;
    kept.reserve(journal.size());
    for (const auto& entry : journal) {
        const auto actor = actors.find(entry.second.m_fields.getInt(kJournalUid));
        if (actor == actors.end()) continue;
        kept.push_back({&actor->second.m_fields.getString(kJournalActorNick), &entry.second,
                        entry.second.m_fields.getDouble(kJournalTime)});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.time > b.time; });

    const std::int64_t offset = World::getInstance()->getTimezoneOffset();
    m_rows.reserve(kept.size() * 2);
    bool anyDay = false;
    std::int64_t lastDay = 0;
    for (const Kept& k : kept) {
        const std::int64_t local = offset + static_cast<std::int64_t>(k.time);
        const std::int64_t day = journalFloorDiv(local, 86400);
        const std::int64_t daySeconds = local - day * 86400;
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(daySeconds / 3600),
                      static_cast<int>(daySeconds % 3600 / 60));
        // The date text is that of the local day: a header whenever the day changes.
        const bool first = !anyDay || day != lastDay;
        if (first) {
            anyDay = true;
            lastDay = day;
            const std::string date = formatTime("%d.%m.%Y", static_cast<double>(local));
            m_rows.emplace_back([date] { return RecordInfo{false, true, date, std::string()}; });
        }
        m_rows.emplace_back([first, stamp = std::string(time), nick = *k.nick, record = *k.record] {
            return RecordInfo{first, false, stamp, describe(record, nick)};
        });
    }
    notifyChanged(CollectionChangesListener<int>::kReset, {});
}

ShipJournalProvider::RecordInfo ShipJournalProvider::getRecordInfo(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return RecordInfo();
    return m_rows[static_cast<std::size_t>(index)]();
}

void ShipJournalProvider::confirmCopyToChat(const std::string& text) {
    ::confirmCopyToChat(text);
}

std::shared_ptr<GUIWidget> ShipJournalProvider::getItem(const int& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return nullptr;
    const RecordInfo info = m_rows[static_cast<std::size_t>(index)]();
    auto row = GUIFrame::create(m_rowWidth, S(static_cast<float>(kJournalRowHeight)));
    if (info.isHeader) {
        row->setLayout(GUIFrame::kLayoutHorizontal, 0);
        row->setLayoutAlign(0x21);
        auto date = GUILabel::create(info.stamp, Gui::getHugeFontPath(), 0, 0, false);
        date->setColor(Gui::getNamedColor("title"));
        row->addChild(date);
        return row;
    }
    row->setLayout(GUIFrame::kLayoutHorizontal, S(8.f));
    row->setLayoutAlign(0x12);
    auto copy = GUISpriteButton::create(kJournalCopyButton);
    copy->setAction([text = info.text] { ShipJournalProvider::confirmCopyToChat(text); });
    const int textWidth = std::max(0, m_rowWidth - copy->getWidth() - S(8.f));
    auto line = GUICustomRichTextView::create(static_cast<float>(textWidth), 0.f);
    RichTextStyle style = line->currentStyle();
    style.m_color = Gui::getNamedColor("standart");
    style.m_fontPath = Gui::getNormalFontPath();
    line->pushStyle(style);
    line->setText(info.stamp + "  " + info.text);
    // Right to left: the copy button at the row's end, the line before it.
    row->addChild(copy, 0.f, 1);
    row->addChild(line, 0.f, 2);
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

    const int contentHeight =
        std::max(0, getHeight() - getPaddingTop() - getPaddingBottom() - m_titleLabel->getHeight() - S(4.f));
    m_content = GUIFrame::create(getInnerWidth(), contentHeight);
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(3);
    addChild(m_content, 0.f, static_cast<int>(getChildCount()));

    m_provider = std::make_shared<ShipJournalProvider>(getWidth() - getPaddingLeft() - getPaddingRight() - S(20.f));
    const int rowHeight = S(static_cast<float>(kJournalRowHeight));
    m_list = GUIVirtualizedListPanel::create(m_provider, rowHeight, 1, rowHeight > 0 ? contentHeight / rowHeight : 0,
                                             false, false);
    m_list->setSize(getInnerWidth(), contentHeight);

    m_emptyLabel = GUILabel::create(localize(std::string("Нет записей")), Gui::getLargeFontPath(), 0, 0, false);
    m_emptyLabel->setColor(Gui::getNamedColor("standart"));
    m_content->addChild(m_emptyLabel, 0.f, 0);
    m_content->addChild(m_list, 0.f, static_cast<int>(getChildCount()));
}

GUIShipJournalPage::~GUIShipJournalPage() {
    Model::getInstance()->removeListener(BusEvent::kShipJournal, this);
}

void GUIShipJournalPage::onEvent(int eventId, EventDispatcher* /*sender*/, const EventParams& params) {
    if (eventId != BusEvent::kShipJournal) return;
    const auto journal = getParam<AmfLongMap<JournalRecord>>(params, "journal", AmfLongMap<JournalRecord>());
    const auto actors = getParam<AmfLongMap<BaseUser>>(params, "actors", AmfLongMap<BaseUser>());
    m_emptyLabel->setVisible(journal.empty());
    m_list->setVisible(!journal.empty());
    m_provider->setRecords(actors, journal);
}

void GUIShipJournalPage::onClose() {
    Model::getInstance()->removeListener(BusEvent::kShipJournal, this);
    GUIFrame::onClose();
}
