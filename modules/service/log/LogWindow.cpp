/*
 * Shows the program's log over the game: collapsed it is one small button, expanded it is a dark
 * panel with the record list and a toolbar. The records live in the shared store m_records, which
 * the toolbar's actions pause, clear and filter; the list widget reads the same store. Expansion
 * and the shortcut event change m_expanded and m_shown, and updateWindowLayout turns the two into
 * size and visibility. The toolbar and its labels exist only while expanded and are built anew
 * each time, so other methods check the labels for null. Sending collapses the window first, then
 * hands the text to the platform and to standard output.
 */
#include "modules/service/log/LogWindow.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Log {

namespace {

// Also the "off" colour of a filter button, see toggleCategory.
const cocos2d::ccColor3B kLogBlack{0, 0, 0};
const cocos2d::ccColor3B kLogWhite{255, 255, 255};
const cocos2d::ccColor3B kLogRed{255, 0, 0};
const cocos2d::ccColor3B kLogGrey{166, 166, 166};
constexpr const char* kLogLargeFont = "static/data/font/large.fnt";
constexpr const char* kLogToolFont = "static/data/font/normal_outlined.fnt";
constexpr std::uint32_t kLogTopLeft = 0x14;
constexpr std::uint32_t kLogBottomLeft = 0x24;
constexpr std::uint32_t kLogTopRight = 0x18;
constexpr float kLogMegabyte = 1048576.f;

/// The memory check runs every two seconds, first on the first frame (one count per program).
float& memoryCheckSeconds() {
    // Starts above the 2 second limit in update, so the first call there already takes a reading.
    static float seconds = 6.f;
    return seconds;
}

// The fraction is dropped, not rounded: a scaled length of 99.75 gives 99.
int logScaled(float length) { return static_cast<int>(scaleToScreen(length)); }

bool sameColour(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

/// The player's name as a file name part: letters, digits, "_" and "-"; anything else is "_".
std::string logFileNamePart(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        // The unsigned cast keeps the shifts below free of sign bits and gives isalnum an argument
        // in its valid range.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The UTF-8 lead byte gives the length of the character: 0xD0 >> 5 is 6, so two bytes;
        // 0xE2 >> 4 is 14, so three. A stray continuation byte counts as one.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A character cut off at the end of the name is shortened to the bytes that are left, so i
        // never passes the end.
        if (i + length > name.size()) length = name.size() - i;
        const bool asciiKept = length == 1 && (std::isalnum(c) || c == '_' || c == '-');
        // Cyrillic letters (U+0400..U+04FF) are letters too.
        const bool cyrillic = length == 2 && (c == 0xD0 || c == 0xD1 || c == 0xD2 || c == 0xD3);
        if (asciiKept || cyrillic)
            out.append(name, i, length);
        else
            out.push_back('_');
        // Steps over the whole character, so a three-byte sign becomes one "_" and not three.
        i += length;
    }
    return out;
}

}  // namespace

// The store may be null; the window then has no list and its figure stays at zero. The listeners
// are added after build so that an event finds the widgets in place.
Window::Window(std::shared_ptr<LogRecordsProvider> records, int width, int height)
    : GUIFrame(width, height), m_records(std::move(records)), m_width(width), m_height(height) {
    build();
    Model::getInstance()->addListener(BusEvent::kLogRecord, this);
    Model::getInstance()->addListener(BusEvent::kLogWindowShortcut, this);
}

Window::~Window() {
    m_toggle.reset();
    m_background.reset();
    m_list.reset();
    m_content.reset();
    m_logLabel.reset();
    m_memLabel.reset();
    m_pauseLabel.reset();
}

void Window::build() {
    m_background = GUIFilledRect::create(kLogBlack, 178);
    m_background->setSize(m_width, m_height);
    m_background->setLayoutIgnored(true);
    addChild(m_background);
    m_background->setPosition(0, 0, kLogBottomLeft);
    m_background->setVisible(false);
    // The action holds a plain pointer: an owning one would make a cycle from window to button to
    // action and back. The action must therefore not run once the window is gone.
    Window* window = this;
    m_toggle = FilledButton::create([window] { window->toggleExpanded(); }, kLogRed, 255);
    updateToggleButton();
    updateContent();
    addChild(m_toggle);
    if (m_records) m_records->setRowWidth(getInnerWidth());
    if (m_records) m_list = GUIVirtualizedListPanel::create(m_records, 10, 10, 10, false, false);
    // Repeated because updateContent adds m_list only if it exists, which was not so at the first
    // call. While collapsed both calls build nothing.
    updateContent();
    updateWindowLayout();
}

// The top edge stays at m_height whatever the current size, so the collapsed button sits in the
// same corner as the expanded panel.
void Window::placeTopLeft() { setPosition(0, m_height, kLogTopLeft); }

// Expanded wins over m_shown: the shortcut pressed on an expanded window only flips the flag, and
// the effect shows after collapsing. Hidden means zero size and invisible, which also stops
// touches through takesTouches.
void Window::updateWindowLayout() {
    placeTopLeft();
    if (m_expanded) {
        setSize(m_width, m_height);
        setVisible(true);
    } else if (m_shown && m_toggle) {
        setSize(static_cast<int>(m_toggle->getWidth()), static_cast<int>(m_toggle->getHeight()));
        // Must follow setSize: the inner height read here is that of the window just shrunk to the
        // button.
        m_toggle->setPosition(0, getInnerHeight(), kLogTopLeft);
        setVisible(true);
    } else {
        setSize(0, 0);
        setVisible(false);
    }
    if (m_background) m_background->setVisible(m_expanded);
    placeTopLeft();
}

// Keeps the button and replaces only its label. The position uses the window's inner height, so
// the window must have its new size before this call.
void Window::updateToggleButton() {
    if (!m_toggle) return;
    m_toggle->removeAllChildren(true);
    auto label = GUILabel::create(m_expanded ? "CLOSE LOG" : "L", kLogLargeFont, 0, 1, false);
    label->setColor(kLogWhite);
    m_toggle->setLayout(kLayoutVertical, 0);
    m_toggle->setLayoutAlign(3);
    m_toggle->setAutoWidth(m_expanded);
    if (m_expanded) {
        m_toggle->setPadding(logScaled(10.f), 0, logScaled(10.f), 0);
        m_toggle->setOpacity(255);
        m_toggle->open();
    } else {
        m_toggle->setPadding(0, 0, 0, 0);
        m_toggle->setOpacity(64);
    }
    m_toggle->setLayoutIgnored(true);
    m_toggle->addChild(label);
    m_toggle->setSize(logScaled(75.f), logScaled(75.f));
    m_toggle->setPosition(0, getInnerHeight(), kLogTopLeft);
}

// Runs from the toggle button's own action. The button stays non-interactive until the rebuild is
// done.
void Window::toggleExpanded() {
    std::shared_ptr<FilledButton> button = m_toggle;
    if (button) button->setInteractive(false);
    m_expanded = !m_expanded;
    // Full size comes first even when collapsing. On expanding, the window is still as small as
    // the button, and updateToggleButton and updateContent would measure that instead of the
    // panel.
    setSize(m_width, m_height);
    placeTopLeft();
    updateToggleButton();
    updateContent();
    updateWindowLayout();
    if (button) button->setInteractive(true);
}

// 1572864 bytes give "Log: 1.50Mb".
std::string Window::logFigure() const {
    const float megabytes = m_records ? static_cast<float>(m_records->getTotalBytes()) / kLogMegabyte : 0.f;
    return formatString("Log: %.2fMb", megabytes);
}

// The current figure comes first, the peak in brackets: 52428800 bytes now and 62914560 at the
// peak give "Mem: 50.00(60.00)Mb".
std::string Window::formatMemory() const {
    return formatString("Mem: %.2f(%.2f)Mb", static_cast<float>(m_currentMemory) / kLogMegabyte,
                        static_cast<float>(m_peakMemory) / kLogMegabyte);
}

// Takes the old content down and, if expanded, builds it again. m_list belongs to the window and
// survives; emptying the old content detaches it so that it can join the new one. The label
// pointers are dropped too, which makes update, onEvent and togglePause skip them while collapsed.
void Window::updateContent() {
    if (m_content) {
        removeChild(m_content, true);
        m_content->removeAllChildren(true);
        m_content.reset();
        m_logLabel.reset();
        m_memLabel.reset();
        m_pauseLabel.reset();
    }
    if (!m_expanded) return;
    m_content = GUIFrame::create(getInnerWidth(), getInnerHeight());
    // Keeps a strip as high as the toggle button free of the list, so updateToggleButton has to
    // set that height before this runs.
    m_content->setPadding(0, m_toggle ? static_cast<int>(m_toggle->getHeight()) : 0, 0, 0);
    m_content->setLayoutIgnored(true);
    addChild(m_content);
    m_content->setPosition(0, 0, kLogBottomLeft);
    auto toolbar = buildToolbar();
    toolbar->setLayoutIgnored(true);
    // Uses the full size, not the inner one, so the toolbar reaches into the strip beside the
    // toggle button.
    toolbar->setPosition(static_cast<int>(m_content->getWidth()), static_cast<int>(m_content->getHeight()), kLogTopRight);
    if (m_list) {
        m_list->setSize(m_content->getInnerWidth(), m_content->getInnerHeight());
        m_content->addChild(m_list);
    }
    m_content->addChild(toolbar);
}

// Sets m_memLabel, m_logLabel and m_pauseLabel as it builds, so the labels always belong to the
// latest toolbar.
std::shared_ptr<GUIFrame> Window::buildToolbar() {
    auto panel = GUIFrame::create(logScaled(240.f), 0);
    panel->setLayout(kLayoutVertical, logScaled(10.f));
    panel->setLayoutAlign(10);
    panel->setAutoHeight(true);

    auto figures = GUIFrame::createAutoSized();
    figures->setLayout(kLayoutHorizontal, logScaled(10.f));
    // Empty until the first non-zero reading in update.
    m_memLabel = GUILabel::create(m_currentMemory != 0 ? formatMemory() : std::string(), kLogToolFont, 0, 1, false);
    m_logLabel = GUILabel::create(logFigure(), kLogToolFont, 0, 1, false);
    figures->addChild(m_memLabel, 0.f, 0);
    figures->addChild(m_logLabel, 0.f, 0);

    Window* window = this;
    // Returns the label with the button because togglePause has to change the text later.
    auto toolButton = [&](std::function<void()> action, const char* text) {
        auto button = FilledButton::create(std::move(action), kLogGrey, 192);
        auto label = GUILabel::create(text, kLogToolFont, 0, 1, false);
        label->setColor(kLogWhite);
        button->setLayout(kLayoutVertical, 0);
        button->setLayoutAlign(3);
        button->setSize(panel->getInnerWidth(), logScaled(80.f));
        button->addChild(label);
        return std::make_pair(button, label);
    };
    auto send = toolButton([window] { window->sendLog(); }, "SEND LOG");
    // The pause label follows the store: a store paused before this expansion reads "unpause".
    auto pause = toolButton([window] { window->togglePause(); },
                            m_records && m_records->isPaused() ? "unpause" : "pause");
    m_pauseLabel = pause.second;
    auto clear = toolButton([window] { window->clearLog(); }, "clear");

    // The new filter buttons all start as "off", so the store's chosen categories are cleared to
    // match. Filters therefore do not outlast a collapse and a new expansion.
    if (m_records) m_records->clearCategories();
    if (auto* logger = Varnok::Log::Logger::getInstance())
        for (const auto& [category, colour] : logger->getColors())
            panel->addChild(createFilterButton(category, colour), 0.f, 0);
    panel->addChild(send.first, 0.f, 0);
    panel->addChild(clear.first, 0.f, 0);
    panel->addChild(pause.first, 0.f, 0);
    panel->addChild(figures, 0.f, 0);
    return panel;
}

std::shared_ptr<Window::FilledButton> Window::createFilterButton(int category, const cocos2d::ccColor3B& colour) {
    auto button = FilledButton::create(nullptr, kLogBlack, 192);
    button->setLayout(kLayoutVertical, 0);
    button->setLayoutAlign(3);
    button->setSize(logScaled(240.f), logScaled(80.f));
    auto label = GUILabel::create("filter", kLogToolFont, 0, 1, false);
    label->setColor(colour);
    label->setOpacity(192);
    button->addChild(label);
    Window* window = this;
    std::weak_ptr<FilledButton> weakButton = button;
    std::weak_ptr<GUILabel> weakLabel = label;
    // Set after creation because the action needs the button and label themselves. Weak pointers
    // keep the button from owning itself through its action.
    button->setAction([window, weakButton, weakLabel, category, colour] {
        window->toggleCategory(weakButton, weakLabel, category, colour);
    });
    return button;
}

void Window::toggleCategory(const std::weak_ptr<FilledButton>& weakButton, const std::weak_ptr<GUILabel>& weakLabel,
                            int category, const cocos2d::ccColor3B& colour) {
    auto button = weakButton.lock();
    auto label = weakLabel.lock();
    if (!m_records || !button) return;
    // The button's colour is the filter's state. For a red category the first click gives a red
    // button with a white label and adds the category; the second gives black with a red label and
    // removes it. This relies on category colours other than black.
    if (sameColour(button->getColor(), kLogBlack)) {
        button->setColor(colour);
        if (label) label->setColor(kLogWhite);
        m_records->addCategory(category);
    } else {
        button->setColor(kLogBlack);
        if (label) label->setColor(colour);
        m_records->removeCategory(category);
    }
}

// The label exists only while expanded, so a call on a collapsed window leaves the store as it is.
void Window::togglePause() {
    if (!m_records || !m_pauseLabel) return;
    m_records->setPaused(!m_records->isPaused());
    m_pauseLabel->setText(m_records->isPaused() ? "unpause" : "pause");
}

void Window::clearLog() {
    if (!m_records) return;
    m_records->clear();
    if (m_records->m_listener) m_records->m_listener->onCollectionChanged(1, {});
}

void Window::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kLogRecord) {
        // Recomputed from the store's total at each record; skipped while collapsed, since a new
        // toolbar starts with the current figure.
        if (m_records && m_logLabel) m_logLabel->setText(logFigure());
    } else if (eventId == BusEvent::kLogWindowShortcut) {
        m_shown = !m_shown;
        updateWindowLayout();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void Window::update(float dt) {
    float& seconds = memoryCheckSeconds();
    seconds += dt;
    if (seconds > 2.f) {
        m_currentMemory = Platform::getUsedMemory();
        // Raised before the text is made, so the bracketed peak is never below the current figure.
        if (m_currentMemory > m_peakMemory) m_peakMemory = m_currentMemory;
        if (m_currentMemory != 0 && m_memLabel) m_memLabel->setText(formatMemory());
        // Starts again from zero and drops the excess: with frames of 0.5 s the sum 2.0 does not
        // pass the limit, so a reading comes every 2.5 s.
        seconds = 0.f;
    }
    GUIFrame::update(dt);
}

// A record with source "net" and message "ok" gives the line "net:" and below it "ok" after a tab.
std::string Window::getText() const {
    std::string text;
    if (!m_records) return text;
    m_records->forEachRecord([&text](Varnok::Log::Record& record) {
        const std::shared_ptr<std::string>& source = record.getSource();
        if (source) text += *source;
        if (source && !source->empty()) text += ":\n\t" + record.getMessage();
        text += "\n";
    });
    return text;
}

// Collapses with the same steps as toggleExpanded. The text comes from the store and not from
// widgets, so removing the content first loses nothing.
void Window::sendLog() {
    m_expanded = false;
    setSize(m_width, m_height);
    placeTopLeft();
    updateToggleButton();
    updateContent();
    updateWindowLayout();
    const std::string text = getText();
    // Without a world or a user the log still goes out, with an empty name and zeros for id and
    // level.
    const UserVO* user = World::getInstance() ? World::getInstance()->getUserVO() : nullptr;
    const std::string name = user ? user->getNick() : std::string();
    const long userId = user ? static_cast<long>(user->getId()) : 0L;
    const long level = user ? static_cast<long>(user->getLevel()) : 0L;
    const double now = getServerTime();
    const std::string header = formatString("userId: %ld; username: %s; level: %ld; time: %f\n", userId, name, level, now) +
                               formatString("device: %s\n", Platform::getDeviceModel()) +
                               formatString("game_version: %s\n", Platform::getAppVersion()) +
                               formatString("platform: %s\n", Platform::getDeviceType()) +
                               formatString("lang: %s\n", getDeviceLanguage());
    // The header carries the nick as it is, the file name only its cleaned form: "Ян 1" becomes
    // "Ян_1". An empty nick leaves two underscores in a row before the date.
    const std::string fileName = formatString("varnok_log_%s_%s.txt", logFileNamePart(name),
                                              Utils::formatDate(Utils::serverInteger<std::int64_t>(now)));
    Platform::logHook(formatString("Varnok log by %s", name), header, fileName, text);
    std::printf("LOG: %s\n", header.c_str());
    std::printf("LOG: %s\n", text.c_str());
    std::fflush(stdout);
}

bool Window::takesTouches() const { return isVisible(); }

// A visible window offers the touch to its buttons and list; setTakesInput takes every one.
bool Window::onTouchBegan(const cocos2d::TouchSet& touches) {
    // With m_takesInput set the base class is not called, so the window's own buttons and list do
    // not get the touch either. The handlers below follow the same rule.
    return m_takesInput || (takesTouches() && GUIFrame::onTouchBegan(touches));
}

bool Window::onTouchMoved(const cocos2d::TouchSet& touches) {
    return m_takesInput || (takesTouches() && GUIFrame::onTouchMoved(touches));
}

bool Window::onTouchEnded(const cocos2d::TouchSet& touches) {
    return m_takesInput || (takesTouches() && GUIFrame::onTouchEnded(touches));
}

bool Window::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    return m_takesInput || (takesTouches() && GUIFrame::onMouseMove(touch));
}

bool Window::onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    return m_takesInput || (takesTouches() && GUIFrame::onMouseWheel(touch));
}

}  // namespace Modules::Log
