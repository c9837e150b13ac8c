#include "gui/GUIAlert.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/names/FontPaths.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"

namespace {

using Gui::Units::S;

constexpr int kDesignWidth = 720;
constexpr int kMinTextHeight = 400;
constexpr int kCentreAlign = 2;

// A callback button's frame: it is its own target and runs its action on its own click or on
// the click of the button it holds.
class CallbackEntry : public Gui::Button::ActionAdapter::Widget<GUIFrame> {
public:
    CallbackEntry() : Gui::Button::ActionAdapter::Widget<GUIFrame>(nullptr) {}
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override {
        if (sender && sender != this && sender->getParentFrame() == this) sender = this;
        Gui::Button::ActionAdapter::Widget<GUIFrame>::onWidgetEvent(sender, eventId, code, point);
    }
};

std::shared_ptr<CallbackEntry> makeAlertActionButton() {
    auto frame = std::make_shared<CallbackEntry>();
    frame->init();
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    return frame;
}

}  // namespace

GUIAlert::GUIAlert() : GUIWindow2("alertWindow", 1, 0) {
    setWidth(S(kDesignWidth));
    setLayout(kLayoutVertical, S(20.f));
    setAutoHeight(true);
    setReleaseWithoutPress(true);
    setAlwaysOnTop(true);
}

GUIAlert::~GUIAlert() = default;

std::shared_ptr<GUIAlert> GUIAlert::create() {
    auto alert = std::make_shared<GUIAlert>();
    alert->init();
    return alert;
}

const std::vector<std::string>& GUIAlert::getSuppressedAlertTexts() {
    static const std::vector<std::string> texts{"Request error", "Undefined error message"};
    return texts;
}

const std::vector<std::string>& GUIAlert::getReconnectAlertTexts() {
    static const std::vector<std::string> texts{"Unauthorized request", "Unhandled message",
                                                "Unhandled request"};
    return texts;
}

bool GUIAlert::containsAny(const std::string& text, const std::vector<std::string>& list) {
    for (const auto& entry : list)
        if (text.find(entry) != std::string::npos) return true;
    return false;
}

void GUIAlert::show(const std::string& title, const std::string& text,
                    const std::list<GUIAlertButtonWithTag>& buttons, bool blocking, bool closeOnButton,
                    const std::function<void()>& onClose) {
    if (containsAny(text, getSuppressedAlertTexts())) return;
    const bool reconnect = containsAny(text, getReconnectAlertTexts());
    std::string effectiveTitle = title;
    std::string effectiveText = text;
    std::list<GUIAlertButtonWithTag> effectiveButtons = buttons;
    if (reconnect) {
        effectiveTitle = localize("Информация");
        effectiveText = localize(
            "Ошибка авторизации пользователя, необходимо восстановить соединение. Нажмите восстановить.");
        effectiveButtons = {GUIAlertButtonWithTag(nullptr, localize("Восстановить"), "Green", kReconnectTag)};
    }
    if (m_blocking && isOpen()) return;

    setWidth(S(kDesignWidth));
    close();
    m_blocking = blocking || reconnect;
    m_closeOnButton = closeOnButton || reconnect;
    m_onClose = onClose;
    setCloseButtonVisible(!(m_blocking && !effectiveButtons.empty() && !m_onClose));
    setTitle(effectiveTitle, 1);
    dropPanels();
    m_title = effectiveTitle;
    m_text = effectiveText;
    m_buttons = effectiveButtons;

    if (!m_buttons.empty()) {
        m_buttonPanel = GUIFrame::createAutoSized();
        for (const auto& record : m_buttons) {
            auto entry = makeEntry(record);
            m_entries.push_back(entry);
            m_buttonPanel->addChild(entry);
        }
        m_buttonPanel->setLayout(kLayoutHorizontal, 20);
        m_buttonPanel->setPadding(10, 10, 10, 10);
        addChild(m_buttonPanel);
        if (getInnerWidth() < m_buttonPanel->getWidth()) {
            // Widen once to fit the row, then keep that width.
            setAutoWidth(true);
            setAutoWidth(false);
        }
    }

    if (!m_text.empty()) {
        m_textPanel = GUIFrame::create();
        m_textPanel->setWidth(getInnerWidth());
        m_textPanel->setPadding(10, 10, 10, 10);
        m_textPanel->setLayout(kLayoutVertical, 0);
        m_textPanel->setAutoHeight(true);
        auto view = GUICustomRichTextView::create(static_cast<float>(m_textPanel->getInnerWidth()), 0.f);
        RichTextStyle style = view->currentStyle();
        style.m_color = Gui::getNamedColor("title");
        style.m_hAlign = kCentreAlign;
        view->pushStyle(style);
        view->setText(m_text);
        m_textView = view;
        m_textPanel->addChild(view);
        if (m_textPanel->getHeight() < S(kMinTextHeight)) {
            m_textPanel->setAutoHeight(false);
            m_textPanel->setHeight(S(kMinTextHeight));
        }
        addChild(m_textPanel);
    }

    int screenWidth = 0;
    int screenHeight = 0;
    if (auto gui = WidgetServices::get().getScreen()) {
        screenWidth = gui->getWidth();
        screenHeight = gui->getHeight();
    } else {
        const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
        screenWidth = static_cast<int>(win.width);
        screenHeight = static_cast<int>(win.height);
    }
    setPosition(screenWidth / 2, screenHeight / 2, kAlignCenterX | kAlignCenterY);
    open();
    trace();
}

void GUIAlert::trace() const {
    const char* path = std::getenv(kTraceVariable);
    if (!path || !*path) return;
    std::string record = "alert\t" + m_title + "\n";
    if (m_textView) {
        std::string font;
        float scale = 0.f;
        if (const auto content = m_textView->getContent())
            for (const auto& line : content->getChildren())
                if (auto frame = std::dynamic_pointer_cast<GUIFrame>(line))
                    for (const auto& word : frame->getChildren())
                        if (auto label = std::dynamic_pointer_cast<GUILabel>(word); label && font.empty()) {
                            font = label->getFontPath();
                            scale = label->getFontScale();
                        }
        for (const auto& line : m_textView->getDrawnLines())
            record += "line\t" + font + "\t" + std::to_string(scale) + "\t" + std::to_string(line.left) +
                      "\t" + std::to_string(line.right) + "\t" + line.text + "\n";
    }
    if (FILE* file = std::fopen(path, "a")) {
        std::fwrite(record.data(), 1, record.size(), file);
        std::fclose(file);
    }
}

std::shared_ptr<GUIWidget> GUIAlert::makeEntry(const GUIAlertButtonWithTag& record) {
    if (record.toggleCallback) {
        auto box = Gui::Default::createYellowCheckBox(record.text);
        box->setChecked(record.toggleState);
        std::weak_ptr<Gui::Default::CheckBox> weakBox = box;
        const std::function<void()> previous = box->getAction();
        const std::function<void(bool)> onToggle = record.toggleCallback;
        // The relay: flip the box, then report its new state.
        box->setAction([previous, weakBox, onToggle] {
            if (previous) previous();
            if (auto alive = weakBox.lock()) onToggle(alive->isChecked());
        });
        return box;
    }

    RichTextStyle captionStyle;
    if (record.style == "Red") {
        captionStyle.m_fontPath = "static/data/font/small_gradient.fnt";
    } else {
        captionStyle.m_fontPath = Gui::getNormalFontPath();
        captionStyle.m_color = Gui::getNamedColor("title");
    }
    captionStyle.m_hAlign = kCentreAlign;
    auto label = GUICustomRichTextView::create(0.f, 0.f);
    label->setAutoWidth(true);
    label->pushStyle(captionStyle);
    label->setText(record.text);
    if (label->getWidth() < S(200.f)) {
        label->setAutoWidth(false);
        label->setWidth(S(200.f));
    }
    auto button = GUIFrameButton::createWithWidget(label, record.style);

    if (record.callback) {
        auto frame = makeAlertActionButton();
        frame->addChild(button);
        // The button's click reaches the frame, which runs the action.
        button->setTarget(frame.get(), 0);
        std::weak_ptr<GUIAlert> weakAlert = std::static_pointer_cast<GUIAlert>(getSharedPtr());
        const std::function<void()> callback = record.callback;
        const std::optional<bool> closeFlag = record.closeFlag;
        frame->setAction([weakAlert, callback, closeFlag] {
            callback();
            auto alert = weakAlert.lock();
            if (!alert) return;
            const bool closeAfter = closeFlag ? *closeFlag : alert->isCloseOnButton();
            if (closeAfter) alert->close();
        });
        return frame;
    }
    button->setTarget(this, record.tag);
    return button;
}

void GUIAlert::dropPanels() {
    m_textView.reset();
    if (m_buttonPanel) {
        removeChild(m_buttonPanel, true);
        m_buttonPanel.reset();
    }
    if (m_textPanel) {
        removeChild(m_textPanel, true);
        m_textPanel.reset();
    }
    m_entries.clear();
}

void GUIAlert::postCloseCallback() {
    if (m_onClose) MainThreadQueue::getInstance()->post(m_onClose);
}

void GUIAlert::onClose() {
    GUIWindow2::onClose();
    setTitle("", 1);
    dropPanels();
    m_onClose = nullptr;
}

void GUIAlert::onWidgetEvent(GUIWidget* /*sender*/, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !getTarget()) return;
    notifyTarget(getTarget(), getSharedPtr(), eventId, kButtonCode, point);
}

bool GUIAlert::pressButton(std::size_t index) {
    if (index >= m_entries.size()) return false;
    std::shared_ptr<GUIWidget> entry = m_entries[index];
    auto self = getSharedPtr();
    if (auto* box = dynamic_cast<Gui::Default::CheckBox*>(entry.get())) {
        const auto action = box->getAction();
        if (action) action();
        return true;
    }
    if (auto* frame = dynamic_cast<CallbackEntry*>(entry.get())) {
        const auto action = frame->getAction();
        if (action) action();
        return true;
    }
    const int tag = std::next(m_buttons.begin(), static_cast<std::ptrdiff_t>(index))->tag;
    if (GUIWidget* target = getTarget())
        target->onWidgetEvent(this, tag, kButtonCode, UiEventPoint{0, 0, 1.f});
    return true;
}
