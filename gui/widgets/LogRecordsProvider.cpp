/*
 * Stores log records that arrive as bus events and turns one into a widget only when the list asks
 * for its index. Arrivals, header clicks and category changes end in reset(), which tells the
 * listener to discard its rows and ask again; pausing suppresses this for arrivals only. Whether a
 * record is expanded is kept in the record, not in the widget, so it survives the rebuilding.
 */
#include "gui/widgets/LogRecordsProvider.h"

#include <list>
#include <stdexcept>
#include <string>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIFilledRect.h"

namespace {

constexpr std::uint32_t kLogRowAlign = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;  // 0x14

/// The category's colour; white for a category outside the logger's table.
cocos2d::ccColor3B logCategoryColour(int category) {
    try {
        return Varnok::Log::Logger::getInstance()->getColor(category);
    } catch (const std::out_of_range&) {
        return cocos2d::ccColor3B{255, 255, 255};
    }
}

std::shared_ptr<GUILabel> logLabel(const std::string& text, int width) {
    return GUILabel::create(text, Gui::getNormalOutlinedFontPath(), width, 0, false);
}

}  // namespace

LogRecordsProvider::LogRecordsProvider(std::uint64_t capacity) : m_capacity(capacity) {
    Model::getInstance()->addListener(BusEvent::kLogRecord, this);
}

LogRecordsProvider::~LogRecordsProvider() = default;

int LogRecordsProvider::getCount() {
    return static_cast<int>(m_records.size());
}

void LogRecordsProvider::reset() {
    // A new record enters at index 0 and shifts all the others by one, so the whole list is reset
    // instead of naming single rows.
    notifyChanged(CollectionChangesListener<int>::kReset, {});
}

void LogRecordsProvider::onEvent(int eventId, EventDispatcher* /*sender*/, const EventParams& params) {
    if (eventId != BusEvent::kLogRecord) return;
    std::shared_ptr<Varnok::Log::Record> record;
    const auto found = params.find("record");
    if (found == params.end()) return;
    // The cast throws unless the parameter holds exactly this shared pointer type; such an event
    // is ignored, and so is one with a null record.
    try {
        record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(found->second);
    } catch (const boost::bad_any_cast&) {
        return;
    }
    if (!record) return;
    m_records.push_front(record);
    m_totalBytes += record->getSize();
    // The size must end below the capacity: with capacity 3, the third record pushes the oldest
    // out and two remain. The empty test ends the loop when the capacity is 0. The total stays
    // right only if getSize still gives what it gave when the record was added.
    while (!m_records.empty() && m_records.size() >= m_capacity) {
        m_totalBytes -= m_records.back()->getSize();
        m_records.pop_back();
    }
    if (!m_paused) reset();
}

std::shared_ptr<GUIWidget> LogRecordsProvider::getItem(const int& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size()) return nullptr;
    const std::shared_ptr<Varnok::Log::Record> record = m_records[static_cast<std::size_t>(index)];
    // An empty category set means no filter, not that nothing passes.
    const bool visible = m_categories.empty() || m_categories.count(record->getCategory()) != 0;

    auto row = GUIFrame::create();
    row->setLayout(GUIFrame::kLayoutVertical, 0);
    row->setLayoutAlign(kLogRowAlign);
    row->setAutoHeight(true);
    row->setWidth(m_rowWidth);
    // A filtered record still yields a row, because getCount counts it and list indices must keep
    // matching positions in m_records.
    row->setVisible(visible);
    if (!visible) return row;

    const cocos2d::ccColor3B colour = logCategoryColour(record->getCategory());
    auto details = GUIFrame::create(row->getInnerWidth(), 0);
    if (record->isExpanded()) {
        details->setLayout(GUIFrame::kLayoutHorizontal, 0);
        details->setLayoutAlign(kLogRowAlign);
        details->setAutoHeight(true);
        // Set before the block takes its width from getInnerWidth below, so that the block is
        // sized inside the padding.
        details->setPadding(static_cast<int>(scaleToScreen(20.f)), 0, 0, 0);
        auto block = GUIFilledRect::create(colour, 255);
        block->setLayout(GUIFrame::kLayoutVertical, 0);
        block->setLayoutAlign(kLogRowAlign);
        block->setAutoHeight(true);
        block->setWidth(details->getInnerWidth());
        std::list<std::string> pieces;
        record->getMessageLines(pieces);
        for (const std::string& piece : pieces)
            block->addChild(logLabel(piece, block->getInnerWidth()), 0.f, block->getChildCount());
        details->addChild(block, 0.f, 0);
    }

    // The handler holds the record itself, not its index, so a click reaches the right record
    // after newer ones have shifted the positions, and even after it has left the store. The
    // provider is held as a plain pointer and must outlive any click.
    auto header = Gui::Button::ActionAdapter::Widget<GUIFilledRect>::create(
        [this, record] { toggle(record); }, colour, 255);
    header->setWidth(row->getInnerWidth());
    const std::string& source = record->getSource() ? *record->getSource() : std::string();
    header->addChild(logLabel(record->getTime() + " " + source, header->getInnerWidth()), 0.f, 0);
    header->setLayout(GUIFrame::kLayoutVertical, 0);
    header->setLayoutAlign(kLogRowAlign);
    header->setAutoHeight(true);

    // Both children go in at index 0, so the header, added second, ends up above the details.
    row->addChild(details, 0.f, 0);
    row->addChild(header, 0.f, 0);
    return row;
}

void LogRecordsProvider::toggle(const std::shared_ptr<Varnok::Log::Record>& record) {
    record->setExpanded(!record->isExpanded());
    reset();
}

void LogRecordsProvider::clear() {
    m_records.clear();
    m_totalBytes = 0;
}

void LogRecordsProvider::addCategory(int category) {
    m_categories.insert(category);
    reset();
}

void LogRecordsProvider::removeCategory(int category) {
    m_categories.erase(category);
    reset();
}

void LogRecordsProvider::clearCategories() {
    m_categories.clear();
    reset();
}

void LogRecordsProvider::setPaused(bool paused) {
    m_paused = paused;
    if (!paused) reset();
}

void LogRecordsProvider::forEachRecord(const std::function<void(Varnok::Log::Record&)>& visit) {
    // The visitor must not cause a record to be stored or removed, since changing the deque
    // invalidates this loop's iterators.
    for (const auto& record : m_records) visit(*record);
}
