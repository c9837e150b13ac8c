#pragma once
// The base of the request notifications: an offer from another player with the player's line, a
// text and an accept button (and, for some kinds, a second button). Accepting runs the kind's
// accept action and closes the item; the close button runs its decline action; an item that
// expires runs neither. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/NotificationFrames.h"
#include "records/UserRecords.h"

class GUIChatUser;
class GUICustomRichTextView;
class GUIFrame;

namespace Modules::Notifications::Request {

namespace Detail {

/// The event id of the requester line's UI events.
constexpr int kRequesterEventId = -216;

/// What the shared builder needs of a request item.
class ItemFrameBase {
public:
    virtual ~ItemFrameBase() = default;
    virtual void setAcceptButton(const std::shared_ptr<GUIWidget>& button) = 0;
    virtual void setExtraButton(const std::shared_ptr<GUIWidget>& button) = 0;
    virtual void setResizeCallback(std::function<void()> action) = 0;
};

/// The state the text row's layout works on; the resize action keeps a copy.
struct TextRowLayout {
    std::shared_ptr<GUIFrame> row;
    std::shared_ptr<GUIChatUser> requester;
    std::shared_ptr<GUICustomRichTextView> text;
    std::string textValue;
    int rowWidth = 0;

    /// The text takes the row's width less the requester line's current width, after the line.
    void operator()() const;
};

/// Fills the item's content: the requester's line and the text on the left, the extra button
/// (only with a caption) and the accept button on the right.
void buildItem(Gui::Notification::Item::Frame& item, ItemFrameBase& base, const std::shared_ptr<GUIFrame>& content,
               const BaseUser& requester, const std::string& text, const std::string& extraCaption,
               const std::string& acceptCaption);

}  // namespace Detail

class ItemFrame : public Gui::Notification::Item::Frame, public Detail::ItemFrameBase {
public:
    /// The decline action is the base's close action. Lifetime off unless given.
    ItemFrame(const std::string& iconPath, std::function<void()> acceptAction, std::function<void()> declineAction,
              std::function<void()> extraAction = {},
              Gui::Notification::Item::Lifetime lifetime = Gui::Notification::Item::Lifetime{false, 0.f},
              bool clockOnlyWhileShown = true);
    ~ItemFrame() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void setAcceptButton(const std::shared_ptr<GUIWidget>& button) override;
    void setExtraButton(const std::shared_ptr<GUIWidget>& button) override;
    void setResizeCallback(std::function<void()> action) override;

    std::shared_ptr<GUIWidget> getAcceptButton() const { return m_acceptButton; }
    std::shared_ptr<GUIWidget> getExtraButton() const { return m_extraButton; }

protected:
    /// For kinds whose extra action needs the finished item.
    void setExtraAction(std::function<void()> action) { m_extraAction = std::move(action); }

private:
    std::function<void()> m_acceptAction;
    std::shared_ptr<GUIWidget> m_acceptButton;
    std::function<void()> m_extraAction;
    std::shared_ptr<GUIWidget> m_extraButton;
    std::function<void()> m_resizeAction;
};

}  // namespace Modules::Notifications::Request
