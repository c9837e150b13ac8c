#pragma once
// The auction's two-face button: a frame drawn with one nine-slice tileset normally and another
// while it is pressed or toggled on, with an optional label, icon and hint pointer. Other windows
// (the fight list, clans, trade) make their buttons through the same factories.
// GUIAuctionPlayerButton shows a lot's seller under a caption.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUILabel;

class GUIAuctionButton : public GUIFrame {
public:
    /// width: design pixels already scaled; normal and pressed: tileset prefixes.
    GUIAuctionButton(int width, const std::string& normalPrefix, const std::string& pressedPrefix);
    ~GUIAuctionButton() override;

    void setPressed(bool on) override;
    /// While toggled the pressed face stays on.
    void setToggled(bool on);
    bool isToggled() const { return m_toggled; }

    /// Shows the bobbing hint pointer above the button; nothing when it is shown already.
    void showActionPointer();
    void hideActionPointer();
    const std::shared_ptr<ActionPointer>& getActionPointer() const { return m_pointer; }

    /// Sets the label's text; nothing without a label.
    void setText(const std::string& text);
    /// The label's text; empty without a label.
    std::string getText() const;
    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }

    static std::shared_ptr<GUIAuctionButton> createWithLabel(int width, const std::string& text,
                                                             const std::string& normalPrefix,
                                                             const std::string& pressedPrefix);
    /// Empty prefixes take the yellow-gradient and light-green faces.
    static std::shared_ptr<GUIAuctionButton> createWithIcon(int width, const std::string& icon,
                                                            const std::string& text, int leftMargin,
                                                            const std::string& fontPath,
                                                            const std::string& normalPrefix,
                                                            const std::string& pressedPrefix);
    /// A yellow-gradient button with its text in dark brown.
    static std::shared_ptr<GUIAuctionButton> createWithText(const std::string& text, int width,
                                                            const std::string& fontPath);

protected:
    void setLabel(const std::shared_ptr<GUILabel>& label);

private:
    void applyLook();

    bool m_toggled = false;
    std::shared_ptr<GUILabel> m_label;
    std::shared_ptr<ActionPointer> m_pointer;
};

class GUIAuctionPlayerButton : public GUIAuctionButton {
public:
    explicit GUIAuctionPlayerButton(int width);
    ~GUIAuctionPlayerButton() override;

    /// The seller's nick, set by the lot actions panel.
    const std::shared_ptr<GUILabel>& getNick() const { return m_nick; }

private:
    std::shared_ptr<GUILabel> m_nick;
};
