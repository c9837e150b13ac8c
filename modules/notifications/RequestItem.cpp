/*
 * Builds the content of a player's request and turns its button clicks and size changes into
 * stored actions. buildItem() creates the widgets and hands the buttons and a row layout to the
 * item through ItemFrameBase; the setters then make the item the buttons' event target. From there
 * onWidgetEvent() compares the sender with the kept buttons, runs the matching action and passes
 * the event on to the base frame. The row layout runs once while building and again on each size
 * change event, so the text follows the requester line's current width.
 */
#include "modules/notifications/RequestItem.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"

namespace Modules::Notifications::Request {

namespace {
using Detail::kRequesterEventId;
constexpr int kLayoutPairs = 4;
}  // namespace

namespace Detail {

void TextRowLayout::operator()() const {
    if (!row || !requester || !text) return;
    const int width = rowWidth - requester->getWidth();
    text->setAutoWidth(false);
    text->setWidth(width);
    text->setText(textValue);
    // This runs repeatedly, so the row is emptied first; otherwise both widgets would be added
    // again on each run. The layout's own shared pointers keep them alive while they are out of
    // the row.
    row->removeAllChildren(false);
    row->setLayout(GUIFrame::kLayoutHorizontal, 0);
    row->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    row->addChild(requester, 0.f, 0);
    row->addChild(text, 0.f, 0);
    row->updateLayout();
}

void buildItem(Gui::Notification::Item::Frame& item, ItemFrameBase& base, const std::shared_ptr<GUIFrame>& content,
               const BaseUser& requester, const std::string& text, const std::string& extraCaption,
               const std::string& acceptCaption) {
    content->setLayout(kLayoutPairs, 0);
    content->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);

    auto line = GUIChatUser::create(requester, 2, Gui::getNormalFontPath(), static_cast<int>(scaleToScreen(820.f)), 0);
    // The item receives the line's events too. onWidgetEvent() tests only the code for a size
    // change, not this id or the sender.
    if (line) line->setTarget(&item, kRequesterEventId);

    auto view = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = view->currentStyle();
    style.setFont(Gui::getNormalFontPath());
    style.m_color = Gui::getNamedColor("standart");
    style.setBold(true);
    view->pushStyle(style);

    std::shared_ptr<GUIWidget> extra;
    if (!extraCaption.empty()) extra = Gui::Default::createLightYellowTextButtonH44(extraCaption);
    base.setExtraButton(extra);
    std::shared_ptr<GUIWidget> accept = Gui::Default::createGreenTextButtonH44(acceptCaption);
    base.setAcceptButton(accept);

    auto row = GUIFrame::create(0, content->getInnerHeight());
    auto buttons = GUIFrame::create(0, content->getInnerHeight());
    buttons->setLayout(GUIFrame::kLayoutHorizontal, 0);
    buttons->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    buttons->setAutoWidth(true);
    if (extra) buttons->addChild(extra, 0.f, 0);
    if (accept) buttons->addChild(accept, 0.f, 0);
    buttons->updateLayout();

    content->addChild(row, 0.f, 0);
    content->addChild(buttons, 0.f, 0);
    // The buttons must be laid out before this, as their width is subtracted: 900 inside less 260
    // of buttons leaves 640 for the row.
    row->setWidth(content->getInnerWidth() - buttons->getWidth());

    TextRowLayout layout{row, line, view, text, row->getWidth()};
    layout();
    // The item stores a copy, so later runs reuse the row width measured here and only the
    // requester line's width is read anew.
    base.setResizeCallback(layout);
    content->updateLayout();
}

}  // namespace Detail

ItemFrame::ItemFrame(const std::string& iconPath, std::function<void()> acceptAction,
                     std::function<void()> declineAction, std::function<void()> extraAction,
                     Gui::Notification::Item::Lifetime lifetime, bool clockOnlyWhileShown)
    : Frame(std::move(declineAction), lifetime, clockOnlyWhileShown, iconPath),
      m_acceptAction(std::move(acceptAction)),
      m_extraAction(std::move(extraAction)) {}

ItemFrame::~ItemFrame() = default;

void ItemFrame::setAcceptButton(const std::shared_ptr<GUIWidget>& button) {
    m_acceptButton = button;
    if (m_acceptButton) m_acceptButton->setTarget(this, 0);
}

void ItemFrame::setExtraButton(const std::shared_ptr<GUIWidget>& button) {
    m_extraButton = button;
    if (m_extraButton) m_extraButton->setTarget(this, 0);
}

void ItemFrame::setResizeCallback(std::function<void()> action) { m_resizeAction = std::move(action); }

void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_acceptButton && sender == m_acceptButton.get()) {
            if (m_acceptAction) {
                // The local copy keeps the running function intact even if the action replaces the
                // member.
                const std::function<void()> action = m_acceptAction;
                action();
            }
            // Accepting closes the item even when no action is set; the extra button leaves it
            // open.
            close();
        } else if (m_extraButton && sender == m_extraButton.get()) {
            if (m_extraAction) {
                const std::function<void()> action = m_extraAction;
                action();
            }
        }
    } else if (code == kUiSizeChanged && m_resizeAction) {
        const std::function<void()> action = m_resizeAction;
        action();
    }
    Frame::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace Modules::Notifications::Request
