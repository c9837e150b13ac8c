#pragma once
// Buttons as stacked class templates over a frame, each adding one concern:
//   Widget<B>                     state hooks: pressed, selected, opacity, colour and
//                                 interactivity each call one display operation;
//   ButtonWithTilesets::Widget<B> a normal face tileset and a pressed look (a second tileset or
//                                 a tint) that implement the display operations;
//   ButtonWithText::Widget<B>     a text-setting operation for buttons built around a label;
//   ActionAdapter::Widget<B>      an action run when the button itself reports a click.
// Every decoration of a tileset button is a Tileset. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/Tileset.h"

class GUICustomRichTextView;

namespace Gui {

namespace Default {
/// A caption view of the text in the font, in the colour when one is given.
std::shared_ptr<GUICustomRichTextView> createButtonCaption(const std::string& text,
                                                           const std::string& fontPath,
                                                           const std::optional<cocos2d::ccColor3B>& colour);
}  // namespace Default

namespace Button {

/// The pressed look of a tileset button: a tileset prefix (a second face) or a tint colour.
using PressedLook = std::variant<std::string, cocos2d::ccColor3B>;

/// One child stacked vertically and centred; the width fixed when given, else automatic.
struct ChildForm {
    std::shared_ptr<GUIWidget> child;
    std::optional<int> width;
    int left = 0, bottom = 0, right = 0, top = 0;
};
/// Two widgets side by side (a box and its caption), vertically centred from the left.
struct PairForm {
    std::optional<int> width;
    int left = 0, bottom = 0, right = 0, top = 0;
    int spacing = 0;
    std::shared_ptr<GUIWidget> first;
    std::shared_ptr<GUIWidget> second;
};
/// A fixed width, children stacked from the top left.
struct WidthForm {
    int width = 0;
};
/// The child form around a caption view made with Default::createButtonCaption.
struct CaptionForm {
    std::string text;
    std::string fontPath;
    std::optional<cocos2d::ccColor3B> colour;
    std::optional<int> width;
    int left = 0, bottom = 0, right = 0, top = 0;
};
/// A label stacked vertically and centred.
struct TextForm {
    std::shared_ptr<GUILabel> label;
    bool autoWidth = true;
    bool autoHeight = false;
    int width = 0;
    int left = 0, bottom = 0, right = 0, top = 0;
};

template <class B>
class Widget : public B {
public:
    Widget() = default;
    explicit Widget(const ChildForm& form) { applyChildForm(form.child, form.width, form); }
    explicit Widget(const CaptionForm& form) {
        applyChildForm(Default::createButtonCaption(form.text, form.fontPath, form.colour), form.width, form);
    }
    explicit Widget(const PairForm& form) {
        applyChildForm(nullptr, form.width, form);
        this->setLayout(GUIFrame::kLayoutHorizontal, form.spacing);
        this->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
        if (form.first) this->addChild(form.first);
        if (form.second) this->addChild(form.second);
    }
    explicit Widget(const WidthForm& form) {
        this->setWidth(form.width);
        this->setLayout(GUIFrame::kLayoutVertical, 0);
        this->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    }

    void setOpacity(std::uint8_t opacity) override {
        B::setOpacity(opacity);
        applyOpacity(opacity);
    }
    /// Only the look changes: the widget's own colour and its children stay as they are.
    void setColor(const cocos2d::ccColor3B& colour) override { applyColor(colour); }
    using B::setColor;
    void setSelected(bool on) override {
        B::setSelected(on);
        showSelected(this->isPressed() || this->isSelected());
    }
    void setPressed(bool on) override {
        B::setPressed(on);
        showPressed(this->isPressed() || this->isSelected());
    }
    void setInteractive(bool on) override {
        B::setInteractive(on);
        applyInteractive(on);
    }

    virtual void showPressed(bool /*on*/) {}
    virtual void showSelected(bool /*on*/) {}
    virtual void applyOpacity(std::uint8_t /*opacity*/) {}
    virtual void applyColor(const cocos2d::ccColor3B& /*colour*/) {}
    virtual void applyInteractive(bool /*interactive*/) {}

private:
    template <class Form>
    void applyChildForm(const std::shared_ptr<GUIWidget>& child, const std::optional<int>& width,
                        const Form& form) {
        this->setLayout(GUIFrame::kLayoutVertical, 0);
        this->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
        this->setPadding(form.left, form.bottom, form.right, form.top);
        if (width)
            this->setWidth(*width);
        else
            this->setAutoWidth(true);
        if (child) this->addChild(child);
    }
};

namespace ButtonWithText {
template <class B>
class Widget : public B {
public:
    explicit Widget(const TextForm& form) {
        if (form.label) this->addChild(form.label);
        this->setLayout(GUIFrame::kLayoutVertical, 0);
        this->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
        this->setAutoWidth(form.autoWidth);
        this->setAutoHeight(form.autoHeight);
        this->setWidth(form.width);
        this->setPadding(form.left, form.bottom, form.right, form.top);
    }
    virtual void setText(const std::string& text) = 0;
};
}  // namespace ButtonWithText

namespace ButtonWithTilesets {
template <class B>
class Widget : public B {
public:
    template <class... Args>
    Widget(const std::string& normalPrefix, const PressedLook& pressedLook, Args&&... args)
        : B(std::forward<Args>(args)...) {
        if (const auto* colour = std::get_if<cocos2d::ccColor3B>(&pressedLook)) {
            m_pressedIsColour = true;
            m_pressedColour = *colour;
        }
        if (auto normal = Tileset::create(0, normalPrefix, 8)) {
            if (this->getHeight() == 0) this->setHeight(normal->getBordersHeight());
            this->addDecoration(normal);
        }
        if (!m_pressedIsColour) {
            if (auto pressed = Tileset::create(1, std::get<std::string>(pressedLook), 8))
                this->addDecoration(pressed);
        }
        showTilesetLook(this->isPressed() || this->isSelected());
    }

    void showPressed(bool on) override { showTilesetLook(on); }
    void showSelected(bool on) override { showTilesetLook(on); }
    void applyOpacity(std::uint8_t opacity) override {
        m_faceOpacity = opacity;
        forEachTileset([opacity](Tileset& t) { t.setOpacity(opacity, false); });
    }
    void applyColor(const cocos2d::ccColor3B& colour) override {
        forEachTileset([&colour](Tileset& t) { t.setColor(colour); });
    }
    /// A disabled button draws its faces at half the last opacity given.
    void applyInteractive(bool interactive) override {
        const int opacity = interactive ? m_faceOpacity : m_faceOpacity >> 1;
        forEachTileset([opacity](Tileset& t) { t.setOpacity(opacity, false); });
    }

    bool isPressedLookColour() const { return m_pressedIsColour; }
    const cocos2d::ccColor3B& getPressedColour() const { return m_pressedColour; }
    std::uint8_t getFaceOpacity() const { return m_faceOpacity; }

protected:
    /// The pressed look when on, else the normal one.
    void showTilesetLook(bool on) {
        if (!m_pressedIsColour) {
            if (auto normal = this->getDecoration(0)) normal->setVisible(!on);
            if (auto pressed = this->getDecoration(1)) pressed->setVisible(on);
            return;
        }
        this->setColor(on ? m_pressedColour : cocos2d::ccColor3B{255, 255, 255});
    }

private:
    template <class F>
    void forEachTileset(F f) {
        for (const auto& entry : this->getDecorations())
            if (auto* tileset = dynamic_cast<Tileset*>(entry.second.get())) f(*tileset);
    }

    bool m_pressedIsColour = false;
    cocos2d::ccColor3B m_pressedColour{255, 255, 255};
    std::uint8_t m_faceOpacity = 255;
};
}  // namespace ButtonWithTilesets

namespace ActionAdapter {
template <class B>
class Widget : public B {
public:
    template <class... Args>
    explicit Widget(std::function<void()> action, Args&&... args)
        : B(std::forward<Args>(args)...), m_action(std::move(action)) {
        this->setTarget(this, 0);
    }

    /// Runs the action on a click the button itself reports; another target gets the click instead.
    void onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) override {
        if (code != GUIWidget::kUiClicked || sender != this || !m_action) return;
        const std::function<void()> action = m_action;  // the action may replace or drop itself
        action();
    }

    /// Made only for the instances that define it (the filled rectangle's).
    static std::shared_ptr<Widget> create(std::function<void()> action, const cocos2d::ccColor3B& colour,
                                          int opacity);

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    const std::function<void()>& getAction() const { return m_action; }

protected:
    std::function<void()> m_action;
};
}  // namespace ActionAdapter

// The instances of the client.
using FrameButton = Widget<GUIFrame>;
using TilesetButton = ButtonWithTilesets::Widget<FrameButton>;
using ClickableTilesetButton = ActionAdapter::Widget<TilesetButton>;
using TilesetTextButton = ButtonWithTilesets::Widget<ButtonWithText::Widget<FrameButton>>;
using ClickableTilesetTextButton = ActionAdapter::Widget<TilesetTextButton>;

}  // namespace Button

namespace Default {

namespace Button::Detail {
/// The standard text button: a clickable tileset button around a label, tinted when pressed.
class ButtonWithTextImplFrame : public Gui::Button::ClickableTilesetTextButton {
public:
    /// No text colour: white.
    /// The pressed look is a tint or a second face.
    ButtonWithTextImplFrame(const std::shared_ptr<GUILabel>& label,
                            const std::optional<cocos2d::ccColor3B>& textColour, std::function<void()> action,
                            const std::string& normalPrefix, const Gui::Button::PressedLook& pressedLook,
                            const Gui::Button::TextForm& form);

    static std::shared_ptr<ButtonWithTextImplFrame> create(
        const std::shared_ptr<GUILabel>& label, const std::optional<cocos2d::ccColor3B>& textColour,
        std::function<void()> action, const std::string& normalPrefix,
        const Gui::Button::PressedLook& pressedLook, const Gui::Button::TextForm& form);

    /// The label takes the text colour scaled by the tint; then the faces are tinted.
    void applyColor(const cocos2d::ccColor3B& colour) override;
    void setText(const std::string& text) override;

    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }
    const cocos2d::ccColor3B& getTextColour() const { return m_textColour; }

private:
    std::shared_ptr<GUILabel> m_label;
    cocos2d::ccColor3B m_textColour{255, 255, 255};
};
}  // namespace Button::Detail

// Tileset prefixes of the standard buttons.
const std::string& getYellowGradientButtonTilesetRef();
const std::string& getLightGreenButtonTilesetRef();
std::string getLightGreenShadowButtonTileset();
std::string getLightGreenPressedButtonTileset();
/// The light-green h34 faces: the same prefixes as the two copies above, one object each.
const std::string& getLightGreenShadowButtonTilesetRef();
const std::string& getLightGreenPressedButtonTilesetRef();
std::string getLightRedShadowButtonTileset();
std::string getLightRedPressedButtonTileset();
const std::string& getLightYellowShadowButtonTilesetRef();
/// A copy of the reference's text.
std::string getLightYellowShadowButtonTileset();
std::string getLightYellowPressedButtonTileset();
/// The 44 units high faces of the wide login buttons.
const std::string& getLightYellowShadowButtonTilesetH44Ref();
std::string getLightGreenShadowButtonTilesetH44();
const std::string& getGreenGreenPressedButtonTilesetH44Ref();
const std::string& getLightYellowPressedButtonTilesetH44();
const std::string& getLightGreenPressedButtonTilesetH54Ref();
const std::string& getLightGreenPressedButtonTilesetH38Ref();
const std::string& getLightYellowShadowButtonTilesetH54Ref();
const std::string& getLightYellowShadowButtonTilesetH38Ref();
/// The 74 units high yellow face (the shard rows, the bank's value boxes).
const std::string& getLightYellowShadowH74Tileset();
/// The green face of the chat's service buttons.
const std::string& getGreenButtonTilesetRef();

/// The common caption button: the two faces, the caption in the font and, when given, the
/// colour; paddings of 20 units left and right. A caller that sets its own target receives the
/// click (310); otherwise the action runs.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createTextButton(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& fontPath,
    const std::optional<cocos2d::ccColor3B>& colour, const std::string& caption,
    std::function<void()> action = {});
/// Clickable caption buttons of the dialogs: a light green face with the caption in the normal
/// font and the "title" colour; a light red face with the caption in the small gradient font.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightGreenTextButton(
    const std::string& caption, std::function<void()> action = {});
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightRedTextButton(
    const std::string& caption, std::function<void()> action = {});
/// The light yellow face with the caption in the normal font and the "title" colour.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowTextButton(
    const std::string& caption, std::function<void()> action = {});
/// The 44 units high light yellow face (its pressed face beside it) with the caption in the normal
/// font and the "title" colour.
/// The light-yellow h34 text button with the caption (already translated) in the normal bold font
/// and "standart", tinted (191, 191, 191) while pressed; the action runs on its own click.
std::shared_ptr<Button::Detail::ButtonWithTextImplFrame> createLightYellowBoldTextButton(
    const std::string& caption, std::function<void()> action);
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowTextButtonH44(
    const std::string& caption, std::function<void()> action = {});
/// The 44 units high light green face, green-green while pressed, with the caption in the normal
/// font and the "title" colour.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createGreenTextButtonH44(
    const std::string& caption, std::function<void()> action = {});
/// The 44 units high action buttons of the item notifications: the light yellow and the green
/// faces, the caption in the normal font and "title", as wide as the caption plus 40; the button
/// is its own target and runs the action on its click.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowActionButtonH44(
    const std::string& caption, std::function<void()> action);
std::shared_ptr<Gui::Button::ClickableTilesetButton> createGreenActionButtonH44(const std::string& caption,
                                                                               std::function<void()> action);
/// The 34 units high light green face with its pressed face, the caption in the normal font and
/// the "title" colour.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createGreenTextButton(
    const std::string& caption, std::function<void()> action = {});

/// A caption button in a colour scheme: "Green" (the light green face, normal font, "title"
/// colour), "Red" (the light red face, small gradient font), "Yellow" (the light yellow face,
/// normal font, "title" colour); any other scheme gets the green one.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createColorButton(const std::string& caption,
                                                                      const std::string& scheme,
                                                                      std::function<void()> action = {});

}  // namespace Default

}  // namespace Gui
