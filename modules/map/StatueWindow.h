#pragma once
// The statue window: the statue's picture, its caption with the date of the current holder, the
// holder (a click asks for the player's public data) and the earlier holders with their dates.

#include <map>
#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"
#include "protocol/events/PayloadRecords.h"

class GUIChatUser;
class GUICustomRichTextView;
class GUILazySprite;

namespace Modules {
namespace Statue {

/// The statue's history by key: the smallest key is the current holder.
using History = std::map<int, StatueData>;

/// "%d.%m.%y" of the local time of the whole seconds; empty when it cannot be formed.
std::string formatStatueDate(double seconds);

class Window : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The flag is unused: the window registry passes one.
    explicit Window(bool flag = false);
    ~Window() override;
    void init() override;

    /// Shows the history (unchanged for an empty one or a missing statue view or statue).
    void fill(const History& history);

    bool getFlag() const { return m_flag; }
    const std::shared_ptr<GUICustomRichTextView>& getCaption() const { return m_caption; }
    const std::shared_ptr<Gui::Button::ActionAdapter::Widget<GUIFrame>>& getHolderRow() const { return m_holderRow; }
    const std::shared_ptr<GUIChatUser>& getHolderLine() const { return m_holderLine; }
    const std::shared_ptr<GUIFrame>& getHistoryList() const { return m_historyList; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUIFrame>& getPictureFrame() const { return m_pictureFrame; }
    const std::string& getCaptionText() const { return m_captionText; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_contentFrame; }
    const std::shared_ptr<GUIWidget>& getShade() const { return m_shade; }

private:
    std::shared_ptr<GUICustomRichTextView> m_caption;
    std::shared_ptr<Gui::Button::ActionAdapter::Widget<GUIFrame>> m_holderRow;
    std::shared_ptr<GUIChatUser> m_holderLine;
    std::shared_ptr<GUIFrame> m_historyList;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUIFrame> m_pictureFrame;
    std::shared_ptr<GUIFrame> m_contentFrame;
    std::shared_ptr<GUIWidget> m_shade;
    std::string m_captionText;
    bool m_flag;
};

}  // namespace Statue
}  // namespace Modules
