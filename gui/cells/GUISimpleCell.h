#pragma once
// The picture cell of things that are not the player's items (medals, rewards, achievements,
// ship parts, gifts): any picture by path, a short count, a green tick while selected, a
// selection frame, a tinted overlay and the hover-only frame of action buttons with its hint bar.
// Its tooltip is the "simpleCell" card with the owner's custom data, which also drives its
// actions (throwing a gift away, answering it, quoting the cell into the chat). Main thread only.

#include <memory>
#include <string>
#include "core/events/EventParams.h"
#include "gui/GUIFrame.h"

namespace core {
class Amf;
}
class GUICellButton;
class GUIFigurePlate;
class GUILabel;
class GUILazySprite;
class GUISprite;

class GUISimpleCell : public GUIFrame {
public:
    using CustomData = EventParams;

    /// Around a background picture, with margins between the cell's edge and the picture area.
    GUISimpleCell(const std::string& backgroundPath, int padX, int padY, const std::string& overlayPath);
    /// Of a fixed size, without background or margins.
    GUISimpleCell(int width, int height, const std::string& overlayPath);
    ~GUISimpleCell() override;

    static std::shared_ptr<GUISimpleCell> create(const std::string& backgroundPath, int padX, int padY,
                                                 const std::string& overlayPath);
    static std::shared_ptr<GUISimpleCell> create(int width, int height, const std::string& overlayPath);

    // ---- overrides ----
    /// 326 of the icon lays it out.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The tick follows the selection (a non-interactive cell refuses it).
    void setSelected(bool on) override;
    void setPressed(bool on) override;
    /// Opens the action frame while hovered.
    void setHovered(bool on) override;
    /// Keeps the target outside the widget machinery; input is ignored without one.
    void setTarget(GUIWidget* target, int id) override;
    /// Clicks (310) and hover entries (392) of the action buttons.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setIcon(const std::string& path);
    /// Shows the count in short form (2.5k); hidden for 0 when hideWhenZero.
    void setCount(int count, bool hideWhenZero);
    /// A disabled cell draws its picture at half opacity.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void showSelectionFrame(bool visible);
    /// The tooltip's data ({"type": "simpleCell", "customData"}) and the actions' keys.
    void setCustomData(const CustomData& data);
    const CustomData& getCustomData() const { return m_customData; }
    void showOverlay(const cocos2d::ccColor3B& color);
    void hideOverlay();
    void setDefaultButtonStyle(const std::string& title, const std::string& color);
    /// The hint bar with the button's title on its colour's plate; hidden without a title.
    void showButtonHint(GUICellButton& button);

    // ---- the actions ----
    /// Rebuilds the action buttons while the action frame is open and they are out of date.
    void showActions();
    /// Runs the clicked button's action: the default click, else the cell's own action of its
    /// custom data (runOwnAction).
    void runAction(GUICellButton& button);
    std::shared_ptr<GUICellButton> addActionButton(const core::Amf& params, int flags);
    void placeActionButton(const std::shared_ptr<GUICellButton>& button, int flags);

    // ---- read-back ----
    const std::string& getIconPath() const { return m_iconPath; }
    int getPadX() const { return m_padX; }
    int getPadY() const { return m_padY; }
    bool areActionsDirty() const { return m_actionsDirty; }
    GUIWidget* getCellTarget() const { return m_target; }
    std::shared_ptr<GUILazySprite> getIcon() const { return m_icon; }
    std::shared_ptr<GUILabel> getCountLabel() const { return m_countLabel; }
    std::shared_ptr<GUISprite> getTick() const { return m_tick; }
    std::shared_ptr<GUISprite> getSelectionFrame() const { return m_selectionFrame; }
    std::shared_ptr<GUISprite> getOverlay() const { return m_overlay; }
    std::shared_ptr<GUIFrame> getActionsFrame() const { return m_actionsFrame; }
    std::shared_ptr<GUIFrame> getHintFrame() const { return m_hintFrame; }
    std::shared_ptr<GUILabel> getHintLabel() const { return m_hintLabel; }

protected:
    /// Runs an action of the cell's custom data that the cell's own buttons do not (the game's:
    /// throwing a gift away, answering it, quoting the cell into the chat); the toolkit's cell has
    /// none.
    virtual void runOwnAction(const std::string& action);

private:
    void setupCommon();
    void layoutIcon();
    void updateIconTint();

    std::string m_iconPath;
    bool m_enabled = true;
    CustomData m_customData;
    std::shared_ptr<GUISprite> m_background;
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUILabel> m_countLabel;
    std::shared_ptr<GUIFigurePlate> m_countPlate;  // under the count: it reads on the border and the picture
    std::shared_ptr<GUISprite> m_tick;
    std::shared_ptr<GUISprite> m_selectionFrame;
    std::shared_ptr<GUISprite> m_overlay;
    std::string m_overlayPath;
    bool m_actionsDirty = true;
    int m_padX = 0;
    int m_padY = 0;
    std::shared_ptr<GUIFrame> m_actionsFrame;
    std::shared_ptr<GUILabel> m_hintLabel;
    std::shared_ptr<GUIFrame> m_hintFrame;
    /// Receiver of the cell's own reports; not owned, cleared when it is destroyed.
    GUIWidget* m_target = nullptr;
    std::string m_defaultButtonTitle;
    std::string m_defaultButtonColor;
};
