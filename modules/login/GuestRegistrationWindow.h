#pragma once
// The window that asks a guest whose trial time is over to register: a message, the faction's
// figure on the left, a red ribbon over the top-left corner and one button that sends the player
// back to the login module's guest registration. It has no close button. The main screen makes it
// with its world windows and opens it centred (MainGUI::openGuestRegistrationWindow). The window
// records its lifetime, openings and closings in the main screen's window call recorder.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUILazySprite;

namespace Modules {
namespace Login {
namespace Alert {

class GuestRegistrationWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The code of the widget event the register button sends the main screen (no sender, id
    /// MainGUI::kGameExitTag): restart into the login module, or quit when started with a launch
    /// login.
    static constexpr int kRegisterCode = 323;

    GuestRegistrationWindow();
    ~GuestRegistrationWindow() override;

    /// The faction's picture: the player's kind, its "kinds" record's "npcId", that "npcs"
    /// record's "picture". A missing record keeps the path.
    void updatePicturePath();
    /// The register button's action.
    static void onRegister();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;

    const std::string& getPicturePath() const { return m_picturePath; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIFrame>& getRibbon() const { return m_ribbon; }
    const std::shared_ptr<GUIFrame>& getPictureFrame() const { return m_pictureFrame; }
    /// The picture sprite of the open window; null while closed.
    std::shared_ptr<GUILazySprite> getPicture() const;

private:
    void build();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_ribbon;
    std::shared_ptr<GUIFrame> m_pictureFrame;
    std::string m_picturePath;
};

}  // namespace Alert
}  // namespace Login
}  // namespace Modules
