/*
 * Edits text held as UTF-16 in m_text and shows it through two children: the view while idle, the
 * label with its caret while the field has the keyboard. The keyboard callbacks lead to
 * setAttached, which swaps the two and starts or stops listening for paste, copy and mouse
 * presses. Typed and pasted text both enter through insertText, which filters, limits and may
 * submit. Edits change m_text and m_caret first and then redraw from them, so masks and
 * placeholders exist just in what is shown. Single-line fields also place and scroll their content
 * by hand.
 */
#include "gui/richtext/GUIRichTextEdit.h"

#include <algorithm>

#include <boost/any.hpp>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"

using cocos2d::CCPoint;
using Gui::Units::S;

namespace {

constexpr int kScanRight = 79;
constexpr int kScanLeft = 80;
constexpr float kRevealSeconds = 1.f;
constexpr const char* kPanelPrefix = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";

const UiEventPoint kEventPoint{0, 0, 1.f};

// Leaves out untouched and returns false when the key is missing or its value is not exactly an
// int, so callers can skip the event.
bool intParam(const EventParams& params, const char* key, int& out) {
    auto it = params.find(key);
    if (it == params.end()) return false;
    if (const int* value = boost::any_cast<int>(&it->second)) {
        out = *value;
        return true;
    }
    return false;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Keeps one output unit for each input unit, so caret positions stay valid for the masked text:
// "abc" gives "***", or "**c" with lastInClear.
std::u16string masked(const std::u16string& text, bool lastInClear) {
    std::u16string out(text.size(), u'*');
    if (lastInClear && !text.empty()) out.back() = text.back();
    return out;
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

void GUIRichTextEdit::buildInnerFrame() {
    // Must run before the label and the view are made, as they become its children. Clipping hides
    // the part of a long line that is scrolled out, and the target routes presses to
    // onWidgetEvent.
    m_frame = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_frame->setClipping(true, true);
    m_frame->setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    m_frame->setIgnoreInput(false);
    m_frame->setTarget(this, 0);
    addChild(m_frame);
}

// Builds the multi-line form: label and view both get the frame's inner width, and the frame's
// vertical layout places them. submit does nothing here, because m_singleLine is not set.
GUIRichTextEdit::GUIRichTextEdit(const std::string& fontPath, int width, int height)
    : GUIFrame(width, height) {
    setLayout(kLayoutHorizontal, 0);
    setIgnoreInput(false);
    m_detachOnSubmit = true;
    buildInnerFrame();
    m_frame->setLayout(kLayoutVertical, 0);
    m_frame->setLayoutAlign(kAlignTop | kAlignLeft);

    m_label = GUILabelWithCurssor::create("", fontPath, m_frame->getInnerWidth(), 0, false, 0.f);
    m_label->setVisible(false);
    m_label->setColor(Gui::getNamedColor("title"));
    m_label->setIgnoreInput(false);
    m_label->setTarget(this, 0);
    m_frame->addChild(m_label);

    m_style.m_fontPath = fontPath;  // the owner's face as it is
    m_style.m_color = Gui::getNamedColor("title");
    m_view = GUICustomRichTextView::create(static_cast<float>(m_frame->getInnerWidth()), 0.f);
    m_view->pushStyle(m_style);
    m_view->setVisible(true);
    m_view->setIgnoreInput(false);
    m_view->setTarget(this, 0);
    m_frame->addChild(m_view);

    // Height 0 asks for a field that grows with its content; both the frame and the field have to
    // follow.
    if (height == 0) {
        m_frame->setAutoHeight(true);
        setAutoHeight(true);
    }
    // Registered here once, unlike the listeners setAttached adds for the time of editing, so
    // onEvent must check m_attached itself.
    Model::getInstance()->addListener(BusEvent::kKeyDown, this);
}

GUIRichTextEdit::GUIRichTextEdit(const cocos2d::CCSize& size, bool detachOnSubmit, const RichTextStyle& style)
    : GUIFrame(size), m_detachOnSubmit(detachOnSubmit), m_style(style) {
    setLayout(kLayoutHorizontal, 0);
    setIgnoreInput(false);
    buildInnerFrame();
    // This flag turns on submitting, cutting input at a line break, and the manual placing and
    // scrolling of the content.
    m_singleLine = true;

    m_label = GUILabelWithCurssor::create("", m_style.m_fontPath, 0, 0, false, 0.f);
    m_label->setVisible(false);
    m_label->setColor(m_style.m_color);
    m_label->setIgnoreInput(false);
    m_label->setTarget(this, 0);
    m_frame->addChild(m_label);

    // Takes its height from the label, which therefore has to be created first.
    m_view = GUICustomRichTextView::create(0.f, static_cast<float>(m_label->getHeight()));
    m_view->setAutoWidth(true);
    m_view->pushStyle(m_style);
    m_view->setVisible(true);
    m_frame->addChild(m_view);

    positionContent();
    Model::getInstance()->addListener(BusEvent::kKeyDown, this);
}

GUIRichTextEdit::~GUIRichTextEdit() = default;

std::shared_ptr<GUIRichTextEdit> GUIRichTextEdit::create(const std::string& fontPath, int width, int height) {
    auto edit = std::make_shared<GUIRichTextEdit>(fontPath, width, height);
    edit->init();
    return edit;
}

std::shared_ptr<GUIRichTextEdit> GUIRichTextEdit::create(const cocos2d::CCSize& size, bool detachOnSubmit,
                                                         const RichTextStyle& style, bool /*unused*/) {
    auto edit = std::make_shared<GUIRichTextEdit>(size, detachOnSubmit, style);
    edit->init();
    return edit;
}

std::shared_ptr<GUIRichTextEdit> GUIRichTextEdit::createNameField(int width) {
    auto background = Tileset::create(0, "static/data/gui/tilesets/general/edit_fields/edit_small_normal_", 8);
    static const std::string editFont = "static/data/font/large.fnt";
    RichTextStyle style;
    style.setFont(editFont);
    style.setBold(true);
    style.m_color = Gui::getNamedColor("title");
    // A line of the bold face the field draws, descenders included, with room above and below.
    RichTextStyle face = style;
    // Resolved on a copy, just for measuring; the field is handed the style with its font as set
    // above.
    face.resolveFont();
    const int lineHeight = GUILabel::create("Ag", face.m_fontPath, 0, 0, false)->getHeight() + S(12.f);
    const int bordersHeight = background ? background->getTopBorder() + background->getBottomBorder() : 0;
    // The taller of the two wins: borders of 24 + 24 against a line of 32 give a height of 48.
    // Without a background the line decides.
    auto field = create(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(std::max(bordersHeight, lineHeight))),
                        true, style, false);
    if (background) field->setBackground(background);
    return field;
}

// ---- editing state -----------------------------------------------------------------------------

bool GUIRichTextEdit::attachWithIME() {
    const bool attached = CCIMEDelegate::attachWithIME();
    // The on-screen keyboard changes state only if the base class reports success, so a refused
    // attach leaves it as it was.
    if (attached) cocos2d::CCGLView::getInstance()->setIMEKeyboardState(true, m_keyboardKind);
    return attached;
}

bool GUIRichTextEdit::detachWithIME() {
    const bool detached = CCIMEDelegate::detachWithIME();
    if (detached) cocos2d::CCGLView::getInstance()->setIMEKeyboardState(false, m_keyboardKind);
    return detached;
}

bool GUIRichTextEdit::canAttachWithIME() {
    return isInteractive() && isVisible() && !isHidden();
}

void GUIRichTextEdit::didAttachWithIME() {
    setAttached(true);
    postUiEvent(kUiEditingStarted, kEventPoint);
}

namespace {
// One record shared by every field. It holds the field weakly, so remembering it does not keep it
// alive, and the queries below return null once it is gone.
struct ReleasedField {
    std::weak_ptr<cocos2d::CCNode> field;
    std::chrono::steady_clock::time_point at;
    std::uint64_t serial = 0;  // how many times a field gave up the keyboard
};
ReleasedField& lastReleased() {
    static ReleasedField released;
    return released;
}
}  // namespace

void GUIRichTextEdit::didDetachWithIME() {
    ReleasedField& released = lastReleased();
    // Recorded before the state changes and the event is posted, so that code run by either can
    // already ask which field gave up the keyboard.
    released = {weak_from_this(), std::chrono::steady_clock::now(), released.serial + 1};
    setAttached(false);
    postUiEvent(kUiEditingEnded, kEventPoint);
}

std::shared_ptr<GUIRichTextEdit> GUIRichTextEdit::releasedWithin(std::chrono::milliseconds time) {
    const ReleasedField& released = lastReleased();
    if (std::chrono::steady_clock::now() - released.at > time) return nullptr;
    return std::dynamic_pointer_cast<GUIRichTextEdit>(released.field.lock());
}

std::uint64_t GUIRichTextEdit::releaseSerial() { return lastReleased().serial; }

// Take releaseSerial() before an action and pass it here after: with 3 taken, a release during the
// action makes the serial 4 and yields that field, while no release yields null. Just the latest
// release is remembered.
std::shared_ptr<GUIRichTextEdit> GUIRichTextEdit::releasedSince(std::uint64_t serial) {
    const ReleasedField& released = lastReleased();
    if (released.serial <= serial) return nullptr;
    return std::dynamic_pointer_cast<GUIRichTextEdit>(released.field.lock());
}

void GUIRichTextEdit::setAttached(bool on) {
    // Repeated calls end here, so the listeners below are added and removed in pairs.
    if (m_attached == on) return;
    m_attached = on;
    const bool sizesItself = isAutoWidth() || isAutoHeight();
    const int mode = getLayoutMode();
    // A field that sizes itself has its layout switched off while view and label trade places, so
    // that it is not laid out with both or neither visible. The old mode is put back after.
    if (sizesItself) setLayout(kLayoutNone, 0);
    m_view->setVisible(!on);
    m_label->setVisible(on);
    if (sizesItself) setLayout(mode, 0);

    if (auto panel = m_frame->getDecoration(0)) panel->setVisible(on);
    if (m_background && m_focusBackground) {
        m_background->setVisible(!on);
        m_focusBackground->setVisible(on);
    }
    if (on) {
        // Editing starts with the caret at the end; onWidgetEvent moves it afterwards if a click
        // began the editing.
        m_caret = contentLength();
        m_label->setCursor(m_caret);
    }
    refreshText();

    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kMouseDown, BusEvent::kPaste, BusEvent::kCopy}) {
        if (on)
            bus->addListener(id, this);
        else
            bus->removeListener(id, this);
    }
}

// ---- content -----------------------------------------------------------------------------------

void GUIRichTextEdit::setText(const std::string& text) {
    setWideText(utf8ToUtf16(text));
}

void GUIRichTextEdit::setWideText(const std::u16string& text) {
    m_text = text;
    // A limit of 0 or less means no limit.
    if (m_maxLength > 0 && contentLength() > m_maxLength)
        m_text.resize(static_cast<std::size_t>(m_maxLength));
    // While editing, the caret jumps to the end of the new text. An idle field just keeps its
    // caret within the text.
    if (m_attached) {
        m_caret = contentLength();
        m_label->setCursor(m_caret);
    } else {
        m_caret = std::min(m_caret, contentLength());
    }
    refreshText();
}

std::string GUIRichTextEdit::getText() const {
    return utf16ToUtf8(m_text);
}

void GUIRichTextEdit::setPlaceholder(const std::u16string& text) {
    m_placeholder = text;
    refreshText();
}

void GUIRichTextEdit::showContentInLabel(bool lastInClear) {
    m_label->setText(m_password ? utf16ToUtf8(masked(m_text, lastInClear)) : utf16ToUtf8(m_text));
    m_label->setCursor(m_caret);
}

void GUIRichTextEdit::clearSelectionState() {
    m_selectionEnd = -1;
    m_label->clearSelection();
}

// Redraws whichever child is in use from m_text, then drops the selection and reports a change,
// even if the text is the same. The placeholder appears only in the idle view of an empty field,
// and is never masked.
void GUIRichTextEdit::refreshText() {
    if (m_attached) {
        showContentInLabel(false);
    } else {
        std::u16string shown;
        if (m_text.empty() && !m_placeholder.empty())
            shown = m_placeholder;
        else
            shown = m_password ? masked(m_text, false) : m_text;
        m_view->setText(utf16ToUtf8(shown), 0, false);
    }
    positionContent();
    clearSelectionState();
    onTextChanged();
}

// Keeps the run of digits that ends each line and drops the rest, line breaks included. For
// "a12b34\r\nx5" the first line gives "34" and the second "5", so the result is "345"; "12a" gives
// nothing, as its last character is no digit.
std::u16string GUIRichTextEdit::filterDigits(const std::u16string& text) {
    std::u16string out;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r') ++lineEnd;
        std::size_t runStart = lineEnd;
        while (runStart > lineStart && isDigit(text[runStart - 1])) --runStart;
        out.append(text, runStart, lineEnd - runStart);
        if (lineEnd >= text.size()) break;
        // "\r\n" ends one line.
        lineStart =
            lineEnd +
            ((text[lineEnd] == u'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == u'\n') ? 2 : 1);
    }
    return out;
}

void GUIRichTextEdit::insertText(const char* text, int length) {
    if (!m_attached || !text || length <= 0) return;
    std::u16string input = utf8ToUtf16(std::string(text, static_cast<std::size_t>(length)));
    if (input.empty()) return;
    // Input that starts with a newline skips the filter, which would drop the line break that the
    // single-line check below needs in order to submit.
    if (m_inputMode == 1 && input.front() != u'\n') input = filterDigits(input);
    // A tab anywhere submits and discards the whole input, so no text before or after it is
    // inserted.
    if (input.find(u'\t') != std::u16string::npos) {
        submit();
        return;
    }
    bool submission = false;
    bool cut = false;
    if (m_singleLine) {
        // Text up to the line break is inserted and the rest dropped: "abc\ndef" inserts "abc" and
        // then submits. A lone newline inserts nothing and leaves the selection alone.
        std::size_t at = input.find(u'\n');
        if (at == std::u16string::npos) at = input.find(u'\r');
        if (at != std::u16string::npos) {
            input.resize(at);
            cut = true;
            submission = true;
        }
    }
    if (cut ? !input.empty() : length > 0) {
        deleteSelection();
        // Only the inserted text is cut to the room left: the content already there stays.
        if (m_maxLength > 0) {
            // Measured after the selection is gone, so the space it freed counts. With a limit of
            // 10 and 8 units left in the text, an input of 5 is cut to 2.
            const int room = std::max(0, m_maxLength - contentLength());
            if (static_cast<int>(input.size()) > room) input.resize(static_cast<std::size_t>(room));
        }
        m_caret = std::clamp(m_caret, 0, contentLength());
        m_text.insert(static_cast<std::size_t>(m_caret), input);
        m_caret += static_cast<int>(input.size());
        // In password mode neither arrow keys nor presses move the caret, so it stays at the end
        // and the last unit is the one just typed. New input restarts the countdown that update
        // runs.
        if (m_password) {
            m_revealing = true;
            m_revealTime = kRevealSeconds;
        }
        showContentInLabel(true);
        positionContent();
    }
    if (submission) submit();
    onTextChanged();
}

void GUIRichTextEdit::deleteBackward() {
    if (m_text.empty()) return;
    // Removing a selection is the whole action. The return also avoids a second change report,
    // since deleteSelection has already refreshed the text.
    if (m_selectionEnd >= 0 && m_selectionEnd != m_caret) {
        deleteSelection();
        positionContent();
        return;
    }
    // At the end the last unit goes. Further in, the unit before the caret does: "abc" with the
    // caret at 2 becomes "ac" with the caret at 1. At 0 nothing happens.
    if (m_caret >= contentLength()) {
        m_text.pop_back();
        m_caret = contentLength();
    } else if (m_caret > 0) {
        m_text.erase(static_cast<std::size_t>(m_caret - 1), 1);
        --m_caret;
    } else {
        return;
    }
    m_revealing = false;
    showContentInLabel(false);
    positionContent();
    clearSelectionState();
    onTextChanged();
}

void GUIRichTextEdit::deleteForward() {
    if (m_text.empty()) return;
    if (m_selectionEnd >= 0 && m_selectionEnd != m_caret) {
        deleteSelection();
        positionContent();
        return;
    }
    if (m_caret < 0 || m_caret >= contentLength()) return;
    // The caret stays where it is: "abc" with the caret at 1 becomes "ac", the caret still at 1.
    m_text.erase(static_cast<std::size_t>(m_caret), 1);
    m_revealing = false;
    showContentInLabel(false);
    positionContent();
    clearSelectionState();
    onTextChanged();
}

// A selection runs between m_caret and m_selectionEnd in either order, and -1 as the end means
// none. Caret 5 and end 2 erase units 2 to 4 and leave the caret at 2. Returns false when nothing
// was erased, as in an idle or password field.
bool GUIRichTextEdit::deleteSelection() {
    if (!m_attached || m_password || m_caret == m_selectionEnd || m_caret < 0 || m_selectionEnd < 0)
        return false;
    const int start = std::min(m_caret, m_selectionEnd);
    const int end = std::min(std::max(m_caret, m_selectionEnd), contentLength());
    if (start > contentLength() - 1) return false;
    m_text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    m_caret = start;
    refreshText();
    m_label->setCursor(m_caret);
    return true;
}

std::string GUIRichTextEdit::getSelectedText() const {
    if (!m_attached || m_password || m_caret == m_selectionEnd || m_caret < 0 || m_selectionEnd < 0)
        return std::string();
    const int start = std::min(m_caret, m_selectionEnd);
    const int end = std::min(std::max(m_caret, m_selectionEnd), contentLength());
    // Also covers empty text, where the length less 1 is -1 and any start lies beyond it.
    if (start > contentLength() - 1) return std::string();
    return utf16ToUtf8(m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

void GUIRichTextEdit::replaceText(const char* text, int length) {
    // Clearing with setText and then inserting puts the new text through the digit filter, the
    // line-break rule and submitting, which setText alone would skip.
    setText(std::string());
    insertText(text, length);
}

const char* GUIRichTextEdit::getContentText() {
    // Kept in a member because the caller gets a bare pointer; it holds until the next call
    // changes the string or the field is destroyed.
    m_contentUtf8 = utf16ToUtf8(m_text);
    return m_contentUtf8.c_str();
}

void GUIRichTextEdit::submit() {
    if (!m_singleLine) return;
    // With a living next field, submitting only moves the keyboard there: no kUiSubmitted event is
    // posted. The last field of such a chain is the one that reports.
    if (std::shared_ptr<GUIRichTextEdit> next = m_nextEdit.lock()) {
        next->attachWithIME();
        return;
    }
    postUiEvent(kUiSubmitted, kEventPoint);
    if (m_detachOnSubmit) detachWithIME();
}

// ---- events ------------------------------------------------------------------------------------

void GUIRichTextEdit::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Bus events matter only during editing; the base class gets each event in either case.
    if (m_attached) {
        switch (eventId) {
            case BusEvent::kKeyDown: {
                int key = 0;
                if (m_password || !intParam(params, "keyCode", key)) break;
                if (key != kScanRight && key != kScanLeft) break;
                if (key == kScanRight && m_caret < contentLength()) ++m_caret;
                if (key == kScanLeft && m_caret > 0) --m_caret;
                m_label->setCursor(m_caret);
                positionContent();
                // Moving the caret by arrow key drops the selection, even when the caret is
                // already at the edge of the text.
                clearSelectionState();
                break;
            }
            case BusEvent::kPaste: {
                if (m_password) break;
                const std::string text = Platform::getClipboardText();
                // Goes through insertText, so the length limit applies and, in a single-line
                // field, a line break in the clipboard submits.
                if (!text.empty()) insertText(text.data(), static_cast<int>(text.size()));
                break;
            }
            case BusEvent::kCopy: {
                if (m_password) break;
                const std::string text = getSelectedText();
                if (!text.empty()) Platform::setClipboardText(text);
                break;
            }
            case BusEvent::kMouseDown: {
                int x = 0;
                int y = 0;
                if (!m_detachOnOutsidePress || !intParam(params, "x", x) || !intParam(params, "y", y)) break;
                // Local y grows upward, so the top left corner is (0, height); convertToUI brings
                // it into the coordinates of the press. The right and bottom edges are outside: a
                // corner at (100, 50) and a size of 200 by 30 take x from 100 to 299 and y from 50
                // to 79.
                const CCPoint world = nodeToWorld(CCPoint(0.f, static_cast<float>(getHeight())));
                const CCPoint topLeft = cocos2d::CCDirector::getInstance()->convertToUI(world, true);
                const bool inside = topLeft.x <= x && x < topLeft.x + getWidth() && topLeft.y <= y &&
                                    y < topLeft.y + getHeight();
                if (!inside) detachWithIME();
                break;
            }
            default:
                break;
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIRichTextEdit::placeCaretAt(const UiEventPoint& point, bool extend) {
    if (m_password) return;
    int index = m_label->getCharIndexAt(CCPoint(point.x, point.y));
    if (index < 0) return;
    index = std::min(index, contentLength());
    // While extending, the caret is the fixed end and just m_selectionEnd follows the pointer.
    // Otherwise the caret moves and the selection is dropped.
    if (extend) {
        m_selectionEnd = index;
        m_label->setCursor(m_caret);
        m_label->setSelectionAnchor(index);
        return;
    }
    m_caret = index;
    clearSelectionState();
    m_label->setCursor(m_caret);
    positionContent();
}

void GUIRichTextEdit::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    if (!sender) return;
    const bool fromFrame = sender == m_frame.get();
    // The frame reports presses for whichever child is visible: a click on the idle view starts
    // editing, a press on the label moves the caret. Attaching comes before placeCaretAt, because
    // setAttached puts the caret at the end and would undo the placing.
    if (code == kUiClicked && (sender == m_view.get() || (fromFrame && m_view->isVisible()))) {
        attachWithIME();
        placeCaretAt(point, false);
    } else if (code == kUiPressed && (sender == m_label.get() || (fromFrame && m_label->isVisible()))) {
        placeCaretAt(point, false);
    } else if (code == kUiMovedWhilePressed && fromFrame && m_attached) {
        placeCaretAt(point, true);
    }
}

void GUIRichTextEdit::update(float dt) {
    if (m_password && m_attached && m_revealing) {
        m_revealTime -= dt;
        // The last unit stays in clear for the whole second, then everything is masked.
        if (m_revealTime <= 0.f) {
            showContentInLabel(false);
            positionContent();
            m_revealTime = 0.f;
            m_revealing = false;
        }
    }
    GUIFrame::update(dt);
}

// ---- geometry ----------------------------------------------------------------------------------

void GUIRichTextEdit::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    // Virtual, so a derived field lays out its own parts on a resize as well.
    fitContent();
}

void GUIRichTextEdit::fitContent() {
    if (!m_frame) return;
    // With automatic height just the width is imposed, leaving the frame's height to its content.
    if (isAutoHeight())
        m_frame->setWidth(getInnerWidth());
    else
        m_frame->setSize(getInnerWidth(), getInnerHeight());
    if (m_view) m_view->setWidth(m_frame->getInnerWidth());
    positionContent();
}

void GUIRichTextEdit::positionContent() {
    if (!m_singleLine || !m_frame || !m_view || !m_label) return;
    const int w = m_frame->getInnerWidth();
    const int p = m_frame->getPaddingLeft();
    const int h = m_frame->getHeight();
    int x = p;
    std::uint32_t flags = kAlignLeft | kAlignCenterY;
    // Alignment 2 centres, 1 goes right and anything else left. With an inner width of 200 and a
    // left padding of 16, x is 116, 216 or 16.
    if (m_style.m_hAlign == 2) {
        x = w / 2 + p;
        flags = kAlignCenterX | kAlignCenterY;
    } else if (m_style.m_hAlign == 1) {
        x = w + p;
        flags = kAlignRight | kAlignCenterY;
    }
    m_view->setPosition(x, h / 2, flags);
    // A label wider than the frame keeps its scrolled place, which scrollToCaret then adjusts;
    // aligning it here would undo the scrolling.
    if (m_label->getWidth() <= w) m_label->setPosition(x, h / 2, flags);
    scrollToCaret();
}

void GUIRichTextEdit::scrollToCaret() {
    if (!m_singleLine || !m_attached) return;
    const int w = m_frame->getInnerWidth();
    const int p = m_frame->getPaddingLeft();
    const float caretX = m_label->getCharPosition(m_caret).x;
    const float leftBound = m_frame->nodeToWorld(CCPoint(static_cast<float>(p), 0.f)).x;
    const float rightBound =
        m_frame
            ->nodeToWorld(CCPoint(static_cast<float>(m_frame->getWidth() - m_frame->getPaddingRight()), 0.f))
            .x;
    // A caret past the right bound shifts the label left by half the inner width, so typing does
    // not scroll at each character: with w = 200, left goes from 16 to -84. Past the left bound it
    // moves right by a full width, but no further than the padding: -84 + 200 = 116 is held to 16.
    int left = m_label->getLeft();
    if (caretX > rightBound)
        left -= w / 2;
    else if (caretX < leftBound)
        left = std::min(left + w, p);
    m_label->setPosition(left, m_label->getBottom(), kAlignLeft | kAlignBottom);
}

// ---- looks -------------------------------------------------------------------------------------

void GUIRichTextEdit::setBackground(const std::shared_ptr<Tileset>& background) {
    // Slot 0 holds the normal background and slot 1 the focus one. The old one is removed first,
    // so passing null simply clears the slot.
    removeDecoration(0);
    m_background = background;
    if (!background) return;
    background->setKey(0);
    addDecoration(background);
    background->setVisible(true);
}

void GUIRichTextEdit::setFocusBackground(const std::shared_ptr<Tileset>& background) {
    removeDecoration(1);
    m_focusBackground = background;
    if (!background) return;
    background->setKey(1);
    addDecoration(background);
    // Hidden until editing starts; setAttached swaps the two backgrounds only when both are set.
    background->setVisible(false);
}

void GUIRichTextEdit::applyPanelStyle() {
    if (auto panel = Tileset::create(0, kPanelPrefix, 8)) {
        // Added to the inner frame, not the field, under key 0, where setAttached looks it up to
        // show it during editing.
        m_frame->addDecoration(panel);
        panel->setVisible(m_attached);
    }
    m_label->setText("", m_frame->getInnerWidth(), 0, false);
    m_view->setWidth(m_frame->getInnerWidth());
    // The content goes through the same masking and placeholder rules as any refresh.
    refreshText();
}
