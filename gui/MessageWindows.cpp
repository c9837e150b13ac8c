/*
 * Builds dialogs whose constructors set up a lasting content frame and whose show() refills it
 * before opening the window. The button handlers read the stored parameters at the moment of the
 * click, so the callbacks of the latest show() are the ones that run. Each create() calls init()
 * only once the shared pointer exists, because centring there asks for it. The input window also
 * records which button ran its callback, and its closing step uses that to tell an answer from a
 * dismissal.
 */
#include "gui/MessageWindows.h"

#include "gui/GuiUnits.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextEdit.h"

namespace Gui::Message {

namespace {

constexpr std::uint32_t kTopCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;

using Gui::Units::S;

/// Both buttons as wide as the wider one, at least minimum.
void sameWidth(const std::shared_ptr<GUIFrame>& a, const std::shared_ptr<GUIFrame>& b, int minimum) {
    a->setAutoWidth(false);
    b->setAutoWidth(false);
    // With a minimum of 200, widths 180 and 240 both become 240, while 120 and 150 both become
    // 200.
    const int width = std::max({a->getWidth(), b->getWidth(), minimum});
    a->setWidth(width);
    b->setWidth(width);
}

std::shared_ptr<GUIFrame> buttonRow(const std::shared_ptr<GUIWidget>& first,
                                    const std::shared_ptr<GUIWidget>& second) {
    auto row = GUIFrame::create();
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(Gui::Units::kCentre);
    row->setAutoHeight(true);
    row->setAutoWidth(true);
    row->addChild(first);
    row->addChild(second);
    return row;
}

}  // namespace

// ---- question window ----------------------------------------------------------------------------

Window::Window() : GUIWindow2("msgWindow", 1, 0) {
    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kTopCentred);
    m_content->setPadding(S(20.f), S(20.f), S(20.f), S(10.f));
    addChild(m_content);
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoHeight(true);
    setAutoWidth(true);
    setCloseButtonVisible(false);
    setHelpVisible(false);
    setReleaseWithoutPress(true);
}

std::shared_ptr<Window> Window::create() {
    auto window = std::make_shared<Window>();
    window->init();
    return window;
}

void Window::show(const MessageParams& params) {
    // The old row and content leave the frame before the parameters are replaced, so m_params
    // still holds the previous content widget while it is being detached.
    m_content->removeAllChildren(true);
    m_params = params;
    setTitle(m_params.title, 1);
    // The handler captures a plain this: the button sits below this window's own frame, so a
    // captured shared pointer would make the window keep itself alive. The callback runs before
    // close(), and the window closes even when no callback was given.
    auto yes = Gui::Default::createLightGreenTextButton(m_params.yesCaption, [this] {
        if (m_params.onYes) m_params.onYes();
        close();
    });
    auto no = Gui::Default::createLightRedTextButton(m_params.noCaption, [this] {
        if (m_params.onNo) m_params.onNo();
        close();
    });
    // Done before the row is built, so the auto-sized row takes in two buttons of equal width.
    sameWidth(yes, no, S(200.f));
    m_content->addChild(buttonRow(yes, no));
    if (m_params.content) m_content->addChild(m_params.content);
    open();
}

// ---- information window -------------------------------------------------------------------------

InfoWindow::InfoWindow() : GUIWindow2("infoWindow", 1, 0) {
    setExclusive(true);
    setHelpVisible(false);
    m_content = GUIFrame::create();
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(Gui::Units::kCentre);
    m_content->setAutoHeight(true);
    m_content->setAutoWidth(true);
    m_content->setPadding(S(40.f), S(40.f), S(40.f), S(40.f));
    addChild(m_content);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(Gui::Units::kCentre);
    setAutoHeight(true);
    setAutoWidth(true);
}

std::shared_ptr<InfoWindow> InfoWindow::create() {
    auto window = std::make_shared<InfoWindow>();
    window->init();
    return window;
}

// Needs a shared pointer to this window, so it cannot run from the constructor; create() calls it
// afterwards.
void InfoWindow::init() {
    GUIWindow2::init();
    centerOnScreen(getSharedPtr(), Gui::Units::kCentre);
}

void InfoWindow::show(const std::string& title, const std::string& text) {
    if (m_content) m_content->removeAllChildren(true);
    setTitle(title, 1);
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), S(700.f), 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    if (m_content) m_content->addChild(label);
    // Placed again on every show, now with the new label inside; the call in init() ran while the
    // content frame was still empty.
    centerOnScreen(getSharedPtr(), Gui::Units::kCentre);
    open();
}

// ---- input window -------------------------------------------------------------------------------

GUIEditTextWnd::GUIEditTextWnd() : GUIWindow2("editTextWindow", 1, 0) {
    setHelpVisible(false);
    m_content = GUIFrame::create();
    m_content->setLayout(kLayoutVertical, S(10.f));
    m_content->setLayoutAlign(kTopCentred);
    m_content->setPadding(S(20.f), S(20.f), S(20.f), S(10.f));
    m_content->setAutoHeight(true);
    m_content->setAutoWidth(true);
    addChild(m_content);
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoHeight(true);
    setAutoWidth(true);
}

std::shared_ptr<GUIEditTextWnd> GUIEditTextWnd::create() {
    auto window = std::make_shared<GUIEditTextWnd>();
    window->init();
    return window;
}

void GUIEditTextWnd::init() {
    GUIWindow2::init();
    centerOnScreen(getSharedPtr(), Gui::Units::kCentre);
}

// The field and both buttons are made anew each time, so text typed during an earlier use does not
// carry over.
void GUIEditTextWnd::show(const EditTextParams& params) {
    m_params = params;
    // Each use starts unanswered, so a reused window still reports a later dismissal.
    m_answered = false;
    m_cancelled = false;
    setTitle(m_params.title, 1);
    m_content->removeAllChildren(true);

    auto ok = Gui::Default::createLightGreenTextButton(m_params.okCaption, [this] {
        // The answer counts only when there is a callback to receive it. Without onOk, pressing
        // the button leaves m_answered false and onClose() treats the closing as a dismissal. The
        // flag has to be set before close(), since onClose() reads it.
        if (m_params.onOk) {
            // Read at click time from the field of the current show, and handed over even when it
            // is empty.
            const std::string text = m_input ? m_input->getText() : std::string();
            m_params.onOk(text);
            m_answered = true;
        }
        close();
    });
    // Follows the same rule with its own flag: without onCancel this button also ends in
    // onDismiss. The typed text is not passed on.
    auto cancel = Gui::Default::createLightGreenTextButton(m_params.cancelCaption, [this] {
        if (m_params.onCancel) {
            m_params.onCancel();
            m_cancelled = true;
        }
        close();
    });
    sameWidth(ok, cancel, S(100.f));
    auto buttons = buttonRow(ok, cancel);

    auto inputRow = GUIFrame::create();
    inputRow->setLayout(kLayoutHorizontal, S(20.f));
    inputRow->setLayoutAlign(Gui::Units::kCentre);
    inputRow->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    inputRow->setAutoHeight(true);
    inputRow->setAutoWidth(true);

    auto prompt = GUILabel::create(m_params.prompt, "static/data/font/normal_bold.fnt", 0, 0, false);
    prompt->setColor(Gui::getNamedColor("standart"));

    RichTextStyle style;
    style.setFont("static/data/font/large.fnt");
    style.m_color = cocos2d::ccColor3B{0, 0, 0};
    // Kept in a member because the OK handler, created above, reads it only later. The size stays
    // in fractional pixels here, unlike the lengths that go through S.
    m_input = GUIRichTextEdit::create(cocos2d::CCSize(scaleToScreen(400.f), scaleToScreen(92.f)), true, style,
                                      true);
    m_input->addDecoration(
        Tileset::create(0, "static/data/gui/tilesets/general/edit_fields/edit_big_normal_", 8));

    inputRow->addChild(prompt);
    inputRow->addChild(m_input);
    m_content->addChild(buttons);
    m_content->addChild(inputRow);

    // Replaces the centring done in init(): a 1920 by 1080 screen gives the point (960, 810).
    // Without a screen the window keeps its earlier position.
    if (auto gui = WidgetServices::get().getScreen())
        setPosition(gui->getWidth() / 2, gui->getHeight() * 3 / 4, Gui::Units::kCentre);
    open();
}

// The base class finishes its closing work before onDismiss runs. The flags are not cleared here,
// so isAnswered() and isCancelled() still describe the last use until the next show().
void GUIEditTextWnd::onClose() {
    GUIWindow2::onClose();
    if (!m_answered && !m_cancelled && m_params.onDismiss) m_params.onDismiss();
}

}  // namespace Gui::Message
