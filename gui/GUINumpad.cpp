/*
 * Builds a pad of keys with a question, an amount field and an icon, and turns clicks and typed
 * characters into one set of key codes. A click arrives in onWidgetEvent, a typed key comes from
 * the keyboard receiver through onEvent, and both end in pressKey, which applies the limits and
 * updates m_value with the field's text. setup() has to run before a request is served, as it
 * stores the name that later events carry. Results leave through Model.
 */
#include "gui/GUINumpad.h"

#include "gui/GuiUnits.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

namespace {

using Gui::Units::S;

const char* const kKeyImage = "static/data/gui/auction/numpad_btn_large.png";
using Gui::Units::kCentre;

void log(int level, const std::string& source, const std::string& message) {
    Varnok::Log::Logger::getInstance()->write(level, source, message);
}

}  // namespace

// ---- keyboard receiver ------------------------------------------------------------------------

GUINumpadIMEDelegate::~GUINumpadIMEDelegate() = default;

void GUINumpadIMEDelegate::didAttachWithIME() {
    log(0, "GUINumpadIMEDelegate::didAttachWithIME()", "");
}

void GUINumpadIMEDelegate::didDetachWithIME() {
    log(0, "GUINumpadIMEDelegate::didDetachWithIME()", "");
}

void GUINumpadIMEDelegate::insertText(const char* text, int length) {
    if (!text) {
        log(0, "GUINumpadIMEDelegate::insertText() FAILED", "text==nullptr");
        return;
    }
    if (length == 0) {
        log(0, "GUINumpadIMEDelegate::insertText() FAILED", "len==0");
        return;
    }
    // Typed text is never logged: only its length.
    log(0, "GUINumpadIMEDelegate::insertText() SUCCESS", std::to_string(length));
    const char c = text[0];
    if (c == '\n' || c == '\r')
        sendKey(kNumpadConfirm);
    else if (c >= '0' && c <= '9')
        sendKey(c - '0');
}

void GUINumpadIMEDelegate::deleteBackward() {
    log(0, "GUINumpadIMEDelegate: BACK", "");
    sendKey(kNumpadDelete);
}

// The int parameter matters: the NumpadKey constants become plain int here, and onEvent reads the
// code with boost::any_cast<int>, which throws for another stored type, an enum included.
void GUINumpadIMEDelegate::sendKey(int code) {
    dispatch(kKeyEvent, EventParams{{"code", code}});
}

// ---- pad --------------------------------------------------------------------------------------

GUINumpad::GUINumpad() {
    setName("numpad");
    clearFlags(kFlagOpen);
    setVisible(false);
    const int gap = S(4);
    setPadding(S(8), S(8), S(8), S(8));
    setRaiseOnActivate(true);
    setReleaseWithoutPress(true);

    // Serves to measure the key picture and is not added to the pad. Keys 100 wide, a gap of 4 and
    // side paddings of 8 would give a width of 8 + 8 + 2 * 4 + 3 * 100 = 324.
    const auto measure = GUISprite::create(kKeyImage);
    const int kw = measure->getWidth(), kh = measure->getHeight();
    const int width = getPaddingLeft() + getPaddingRight() + 2 * gap + 3 * kw;
    const int keysTop = getPaddingBottom() + 4 * kh + 4 * gap;

    const std::string& font = Gui::getInvertFontPath();
    int x = getPaddingLeft(), y = getPaddingBottom(), inRow = 0;
    // Rows are filled from the bottom up, as y grows upwards: close, 0 and confirm come first, and
    // 1, 2, 3 end up on top.
    for (int code : {-1, 0, -2, 7, 8, 9, 4, 5, 6, 1, 2, 3}) {
        auto key = GUISpriteButton::create(kKeyImage);
        key->setPosition(x, y, kAlignDefault);
        key->setTag(code);
        key->setTarget(this, code);
        std::shared_ptr<GUIWidget> face;
        if (code == kNumpadClose || code == kNumpadConfirm) {
            key->setColor(code == kNumpadClose ? cocos2d::ccColor3B{255, 192, 192}
                                               : cocos2d::ccColor3B{192, 255, 192});
            face = GUISprite::create(code == kNumpadClose ? "static/data/gui/auction/numpad_x.png"
                                                          : "static/data/gui/auction/numpad_v.png");
        } else {
            face = GUILabel::create(Utils::intToString(code), font, 0, 0, false);
        }
        face->setPosition(key->getWidth() / 2, key->getHeight() / 2, kCentre);
        key->cocos2d::CCNode::addChild(face, 1.f);
        addChild(key);
        x += kw + gap;
        if (++inRow == 3) {
            inRow = 0;
            x = getPaddingLeft();
            y += kh + gap;
        }
    }

    const cocos2d::ccColor3B colour =
        Platform::isCjkLanguage() ? cocos2d::ccColor3B{92, 64, 51} : cocos2d::ccColor3B{255, 255, 255};
    m_field = GUIInputNumber::createSized(scaleToScreen(200.f), scaleToScreen(80.f), font, colour, true);
    m_field->setInteractive(false);
    const int y0 = gap + keysTop;
    m_field->setPosition(width / 2, y0, kAlignCenterX | kAlignBottom);
    addChild(m_field);

    m_icon = GUILazySprite::create("", 0.f);
    m_icon->setPosition(width / 2 - m_field->getWidth() / 2 - 3 * gap, y0 + m_field->getHeight() / 2,
                        kAlignRight | kAlignCenterY);
    addChild(m_icon);

    auto del = GUISpriteButton::create("static/data/gui/auction/numpad_del.png");
    del->setPosition(width - getPaddingRight(), y0, kAlignRight | kAlignBottom);
    del->setTarget(this, kNumpadDelete);
    del->setTag(kNumpadDelete);
    addChild(del);

    // The question stands on the pad's light face: its white glyphs are drawn in "title", whole.
    m_title = GUILabel::create("TITLE", font, 0, 0, false);
    m_title->setColor(Gui::getNamedColor("title"));
    cocos2d::CCNode::addChild(m_title);
    // placeTitle() reads both m_titleBottom and the pad's width, so these must be set before it is
    // called.
    m_titleBottom = y0 + m_field->getHeight() + 2 * gap;
    setWidth(width);
    placeTitle("TITLE");
    if (auto panel = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8)) addDecoration(panel);

    m_imeDelegate = new GUINumpadIMEDelegate();
    m_imeDelegate->addListener(GUINumpadIMEDelegate::kKeyEvent, this);
}

// The pad owns the receiver through a raw pointer, and detaches it before deleting it so that the
// input method is not left with a dead receiver.
GUINumpad::~GUINumpad() {
    m_imeDelegate->detachWithIME();
    m_imeDelegate->removeListener(GUINumpadIMEDelegate::kKeyEvent, this);
    delete m_imeDelegate;
}

std::shared_ptr<GUINumpad> GUINumpad::create() {
    auto pad = std::make_shared<GUINumpad>();
    pad->init();
    return pad;
}

// The height is worked out from m_titleBottom, not from the present height, so repeated requests
// do not add up and a shorter question shrinks the pad again: a bottom of 300, a title 40 high and
// a top padding of 8 give 348. The inner width is held at 1 or more.
void GUINumpad::placeTitle(const std::string& title) {
    const int inner = std::max(1, getWidth() - getPaddingLeft() - getPaddingRight());
    m_title->setText(title, inner, 1, false);
    m_title->setPosition(getWidth() / 2, m_titleBottom, kAlignCenterX | kAlignBottom);
    setSize(getWidth(), m_titleBottom + m_title->getHeight() + getPaddingTop());
}

void GUINumpad::setFieldOpacity(std::uint8_t opacity) {
    if (auto label = m_field->getLabel()) label->setOpacity(opacity);
}

// The release event is sent before m_requestName is overwritten, because it must name the request
// that is being replaced. The pad is not opened here.
void GUINumpad::setup(const std::string& title, const std::string& iconPath, int value, int maximum,
                      const std::string& requestName) {
    Model::getInstance()->dispatch(BusEvent::kNumpadReleased, EventParams{{"name", m_requestName}});
    m_requestName = requestName;
    placeTitle(title);
    m_icon->load(iconPath, 0.f);
    // Takes the smaller of maximum and kMaxAmount: 2000000 becomes 1000000. A maximum of 0 stays
    // 0, which pressKey reads as no limit beyond kMaxAmount.
    m_maxValue = maximum < kMaxAmount + 1 ? maximum : kMaxAmount;
    m_value = value;
    m_field->setText(Utils::intToString(value));
    // Marks the shown amount as a suggestion: the next accepted digit replaces it instead of being
    // appended, and Delete clears it whole. Half opacity shows this state until then.
    m_fresh = true;
    setFieldOpacity(128);
}

void GUINumpad::pressKey(int code) {
    switch (code) {
        case kNumpadDelete: {
            if (m_fresh) {
                m_field->setText("");
                setFieldOpacity(255);
                m_fresh = false;
            } else if (!m_field->getText().empty()) {
                std::string text = m_field->getText();
                text.pop_back();
                m_field->setText(text);
            }
            m_value = m_field->getInt();
            return;
        }
        case kNumpadConfirm:
            Model::getInstance()->post(BusEvent::kNumpadConfirmed,
                                       EventParams{{"name", m_requestName}, {"value", m_value}});
            close();
            return;
        case kNumpadClose:
            close();
            return;
        default:
            break;
    }
    if (code < 0 || code > 9) return;
    // A fresh or empty field counts as 0, so the digit starts a new number. long long keeps
    // current * 10 from overflowing an int.
    const long long current = (m_fresh || m_field->getText().empty()) ? 0 : m_field->getInt();
    long long candidate = current * 10 + code;
    // The cap at kMaxAmount comes first, then the request's own maximum may refuse the digit. With
    // no maximum, 200000 followed by 5 makes 2000005 and becomes 1000000; with a maximum of 500,
    // 50 followed by 1 makes 501 and the field stays at 50. A leading 0 is refused too, which
    // leaves a fresh amount fresh.
    if (candidate > kMaxAmount) candidate = kMaxAmount;
    if (candidate <= 0 || (m_maxValue != 0 && candidate > m_maxValue)) return;
    m_value = static_cast<int>(candidate);
    m_field->setText(Utils::intToString(m_value));
    if (m_fresh) {
        setFieldOpacity(255);
        m_fresh = false;
    }
}

void GUINumpad::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUINumpadIMEDelegate::kKeyEvent && sender == m_imeDelegate)
        pressKey(boost::any_cast<int>(params.at("code")));
    GUIWidget::onEvent(eventId, sender, params);
}

void GUINumpad::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // A click counts when it comes from a sprite button whose parent frame is this pad; the
    // constructor gave such buttons their key code as tag.
    if (code != kUiClicked || !sender || sender->getParentFrame() != this) return;
    if (!dynamic_cast<GUISpriteButton*>(sender)) return;
    pressKey(sender->getTag());
}

void GUINumpad::onOpen() {
    GUIFrame::onOpen();
    m_imeDelegate->attachWithIME();
    Model::getInstance()->post(BusEvent::kWindowOpened, EventParams{{"module", getName()}, {"id", getTag()}});
    log(2, "GUINumpad", formatString("onOpen: %s", getName()));
}

void GUINumpad::onClose() {
    GUIFrame::onClose();
    m_imeDelegate->detachWithIME();
    Model::getInstance()->post(BusEvent::kWindowClosed, EventParams{{"module", getName()}, {"id", getTag()}});
    log(2, "GUINumpad", formatString("onClose: %s", getName()));
    // Sent after a confirmation as well as after a cancel, since both end in close(); a listener
    // must not take this event as a refusal.
    Model::getInstance()->post(BusEvent::kNumpadReleased, EventParams{{"name", m_requestName}});
}
