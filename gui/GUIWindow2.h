#pragma once
// The base of every window: a frame with a nine-slice body, an optional title panel with its
// label, an optional super-title ribbon rising above the top edge, a close button (reported to the
// main screen), a help button that starts the window's tutorial, a row of extra title-bar text
// buttons, screen fitting, and the opened and closed bus events with their log records. A window
// is known by its widget name (its module name). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"

class GUILabel;
class GUISpriteButton;

class GUIWindow2 : public GUIFrame {
public:
    /// The text button type of the title bar.
    using TitleButton = Gui::Button::ClickableTilesetTextButton;

    static constexpr int kCloseButtonId = -255;
    static constexpr int kHelpButtonId = -254;

    /// kind 0: body only; 1: with a title panel; 2: big body with a ribbon; 3: both (other values
    /// act as 0). titleZ: the z of the title panel.
    GUIWindow2(const std::string& name, int kind, int titleZ);
    ~GUIWindow2() override;

    static std::shared_ptr<GUIWindow2> create(const std::string& name, int kind, int titleZ);

    // ---- overrides ----
    cocos2d::CCRect getBoundingBox() override;
    /// Only the title areas start a drag.
    bool canStartDragAt(const cocos2d::CCPoint& point) override;
    void setSize(int width, int height) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- own virtual operations ----
    virtual void setCloseButtonVisible(bool visible);
    virtual void setHelpVisible(bool enabled);
    /// Shows the widget at the left of the title panel instead of the title text.
    virtual void setTitleWidget(const std::shared_ptr<GUIWidget>& widget);
    /// Upper-cased; alignment as the label's (0 left, 1 centre, 2 right).
    virtual void setTitle(const std::string& text, int alignment);
    virtual void setTitleColor(const cocos2d::ccColor3B& colour);
    /// The ribbon's text, upper-cased and centred.
    virtual void setSubtitle(const std::string& text);

    /// Sizes the window to the screen height less the margins at the aspect, centred at the top;
    /// its sides keep S(120) free, or the screen's side paddings where those are wider.
    void fitToScreen(float aspect);
    /// Sizes the window to the whole screen below the ribbon's rise.
    void fillScreen();
    void setHelpTopic(const std::string& topic);
    void updateHelpButton();
    void layoutTitleBar();
    /// A text button in the title bar; its index in the row.
    int addTitleButton(const std::string& text, std::function<void()> action);
    std::shared_ptr<TitleButton> getTitleButton(int index);
    /// Empties and hides the row of title buttons.
    void hideTitleExtra();
    int getTitleButtonsWidth() const;
    int getTitleBarsHeight() const;
    bool isCloseButtonVisible() const;

    int getKind() const { return m_kind; }
    const std::string& getHelpTopic() const { return m_helpTopic; }
    bool isHelpEnabled() const { return m_helpEnabled; }
    int getSuperTitleRise() const { return m_superTitleRise; }
    const std::shared_ptr<Tileset>& getBody() const { return m_body; }
    const std::shared_ptr<GUIFrame>& getTitlePanel() const { return m_titlePanel; }
    const std::shared_ptr<GUIFrame>& getSuperTitlePanel() const { return m_superTitlePanel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getSuperTitleLabel() const { return m_superTitleLabel; }
    const std::shared_ptr<GUIWidget>& getTitleWidget() const { return m_titleWidget; }
    const std::shared_ptr<GUISpriteButton>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUISpriteButton>& getHelpButton() const { return m_helpButton; }
    const std::shared_ptr<GUIFrame>& getTitleButtons() const { return m_titleButtons; }

private:
    /// The bus event with the window's name and tag, then the log record.
    void announce(int busEvent, const char* format);

    int m_kind;
    [[maybe_unused]] int m_titleZ;
    std::shared_ptr<GUIWidget> m_titleWidget;
    std::shared_ptr<GUIFrame> m_titlePanel;
    std::shared_ptr<GUIFrame> m_superTitlePanel;
    std::shared_ptr<Tileset> m_body;
    std::shared_ptr<GUILabel> m_titleLabel;
    int m_titleAlignment = 0;
    std::shared_ptr<GUILabel> m_superTitleLabel;
    std::shared_ptr<GUISpriteButton> m_closeButton;
    std::shared_ptr<GUISpriteButton> m_helpButton;
    std::shared_ptr<GUIFrame> m_titleButtons;
    bool m_helpEnabled = false;
    int m_superTitleRise = 0;
    std::string m_helpTopic;
};
