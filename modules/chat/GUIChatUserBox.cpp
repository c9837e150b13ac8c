/*
 * Builds a recipient box from a nick label, a cancel button and an information button, and turns
 * their input into actions. The constructor creates the children and makes the box their target,
 * so clicks and long presses arrive in onWidgetEvent(), which opens the user menu, asks the input
 * line to drop the box or flips the kinds of the row. The input line is held weakly: once it is
 * gone, cancelling and flipping do nothing.
 */
#include "modules/chat/GUIChatUserBox.h"

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace chatuserbox {

constexpr const char* kMentionBox = "static/data/gui/chat/chat_user_Gbox_";
constexpr const char* kPrivateBox = "static/data/gui/chat/chat_user_Rbox_";
constexpr const char* kCancelImage = "static/data/gui/iteminfo/buttons/chat_user_Gcancel.png";
constexpr const char* kInfoImage = "static/data/gui/iteminfo/buttons/chat_user_box_info.png";
constexpr const char* kNickFont = "static/data/font/large.fnt";

}  // namespace chatuserbox

GUIChatUserBox::GUIChatUserBox(std::weak_ptr<GUIRichChatEdit> input, std::string nick, int kind)
    : m_kind(kind), m_nick(std::move(nick)), m_owner(std::move(input)) {
    setHeight(S(60.f));
    setAutoWidth(true);
    setAutoHeight(false);
    m_body = GUIFrame::createAutoSized();
    m_body->setLayout(kLayoutHorizontal, S(6.f));
    m_body->setLayoutAlign(Gui::Units::kCentre);
    m_body->setPadding(S(6.f), 0, 0, 0);
    m_nickLabel = GUILabel::create(m_nick, chatuserbox::kNickFont, 0, 0, false);
    m_nickLabel->setColor(Gui::getNamedColor("standart"));
    m_nickLabel->setLongPressEnabled(true);
    m_nickLabel->setIgnoreInput(false);
    m_cancelButton = GUISpriteButton::create(chatuserbox::kCancelImage);
    m_infoButton = GUISpriteButton::create(chatuserbox::kInfoImage);
    setLayout(kLayoutHorizontal, S(2.f));
    setLayoutAlign(Gui::Units::kCentre);
    m_body->addChild(m_nickLabel);
    m_body->addChild(m_cancelButton);
    addChild(m_body);
    addChild(m_infoButton);
    // The order matters: setKind() picks by position, 0 for the mention box and 1 for the private
    // one.
    m_backgrounds.push_back(Tileset::create(1, chatuserbox::kMentionBox, 8));
    m_backgrounds.push_back(Tileset::create(1, chatuserbox::kPrivateBox, 8));
    // Runs after the body and both backgrounds exist, since setKind() returns early without a body
    // and looks its background up by index.
    setKind(kind);
    m_cancelButton->setTarget(this, 0);
    m_nickLabel->setTarget(this, 0);
    m_infoButton->setTarget(this, 0);
}

// The getters and the popup anchor hand out shared pointers to the children, so a child can
// outlive the box; clearing the target keeps it from calling a destroyed object.
GUIChatUserBox::~GUIChatUserBox() {
    for (const std::shared_ptr<GUIWidget>& widget :
         {std::static_pointer_cast<GUIWidget>(m_cancelButton), std::static_pointer_cast<GUIWidget>(m_nickLabel),
          std::static_pointer_cast<GUIWidget>(m_infoButton)})
        if (widget) widget->setTarget(nullptr, 0);
}

std::shared_ptr<GUIChatUserBox> GUIChatUserBox::create(const std::weak_ptr<GUIRichChatEdit>& input,
                                                       const std::string& nick, int kind) {
    auto box = std::make_shared<GUIChatUserBox>(input, nick, kind);
    box->init();
    return box;
}

// Kinds other than 1 are stored as given but get the mention background. The old decoration is
// cleared first, or the two would lie on top of each other.
void GUIChatUserBox::setKind(int kind) {
    m_kind = kind;
    if (!m_body) return;
    m_body->clearDecorations();
    const std::size_t index = kind == 1 ? 1 : 0;
    if (index < m_backgrounds.size() && m_backgrounds[index]) m_body->addDecoration(m_backgrounds[index]);
}

void GUIChatUserBox::showUserMenu(const std::shared_ptr<GUIWidget>& anchor, bool sideways) {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (!gui) return;
    PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(m_nick, 0, m_nickLabel.get()), anchor);
    if (sideways) request.preferredSides = {2, 1};
    request.showLoading = true;
    request.releaseTextInput = true;
    gui->showPopup(request);
}

void GUIChatUserBox::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (sender == m_nickLabel.get() && code == kUiLongPress) {
        showUserMenu(m_nickLabel, false);
    } else if (sender == m_cancelButton.get() && code == kUiClicked) {
        // The shared pointer passed along keeps this box alive during the call, even if the row
        // held the last other reference.
        if (auto input = m_owner.lock()) input->removeRecipient(getSharedPtr());
    } else if (sender == m_nickLabel.get() && code == kUiClicked) {
        auto input = m_owner.lock();
        if (!input) return;
        const std::vector<std::shared_ptr<GUIWidget>> boxes = input->getRecipients();
        // Each box flips from its own kind, so a mixed row of 0, 1, 0 becomes 1, 0, 1 and not
        // uniform.
        for (const auto& widget : boxes)
            if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget)) box->setKind(box->getKind() == 1 ? 0 : 1);
    } else if (sender == m_infoButton.get() && code == kUiClicked) {
        showUserMenu(m_infoButton, true);
    }
}
