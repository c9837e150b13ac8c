#pragma once
// The check box: a clickable tileset button that keeps a checked state, shows its pressed look
// while checked, and reports every change to its callback; with factories that build the box
// image (a box with a tick over it, or two images taking turns) and its caption. Main thread
// only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/ButtonTemplates.h"

namespace Gui::Button::Checkbox {

template <class B>
class Widget : public ActionAdapter::Widget<B> {
public:
    /// onChanged must not be empty; it is called once with false here.
    Widget(std::function<void(bool)> onChanged, const std::string& normalPrefix,
           const std::string& pressedPrefix, const PairForm& form)
        : ActionAdapter::Widget<B>(nullptr, normalPrefix, PressedLook(pressedPrefix), form),
          m_onChanged(std::move(onChanged)) {
        this->m_action = [this] {
            const bool next = !m_checked;
            m_checked = next;
            onCheckedChanged(next);
        };
        m_checked = false;
        m_onChanged(false);
        this->showTilesetLook(currentLook());
    }

    static std::shared_ptr<Widget> create(std::function<void(bool)> onChanged,
                                          const std::string& normalPrefix, const std::string& pressedPrefix,
                                          const PairForm& form) {
        auto box = std::make_shared<Widget>(std::move(onChanged), normalPrefix, pressedPrefix, form);
        box->init();
        return box;
    }

    /// A value equal to the current state does nothing.
    void setChecked(bool value) {
        if (value == m_checked) return;
        m_checked = value;
        onCheckedChanged(value);
    }
    void onCheckedChanged(bool value) {
        m_onChanged(value);
        this->showTilesetLook(currentLook());
    }
    bool isChecked() const { return m_checked; }

    void showPressed(bool /*on*/) override { this->showTilesetLook(currentLook()); }
    void showSelected(bool /*on*/) override { this->showTilesetLook(currentLook()); }

private:
    bool currentLook() const { return m_checked || this->isPressed() || this->isSelected(); }

    std::function<void(bool)> m_onChanged;
    bool m_checked = false;
};

}  // namespace Gui::Button::Checkbox

namespace Gui::Default {

using CheckBox = Gui::Button::Checkbox::Widget<Gui::Button::TilesetButton>;

/// With a tick image the box shows the tick over the box image while checked (the checked image
/// is not used); without one the box image and the checked image take turns.
std::shared_ptr<CheckBox> createCheckBox(const std::string& normalPrefix, const std::string& pressedPrefix,
                                         const std::string& tickImage, const std::string& boxImage,
                                         const std::string& checkedImage, std::optional<int> width, int left,
                                         int bottom, int right, int top, int spacing,
                                         const std::shared_ptr<GUIWidget>& caption,
                                         std::function<void(bool)> callback);
std::shared_ptr<CheckBox> createCaptionCheckBox(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& tickImage,
    const std::string& boxImage, const std::string& checkedImage, std::optional<int> width, int left,
    int bottom, int right, int top, int spacing, const std::string& text, const std::string& fontPath,
    const std::optional<cocos2d::ccColor3B>& colour, std::function<void(bool)> callback);
std::shared_ptr<CheckBox> createTextCheckBoxWithCallback(
    const std::string& text, std::function<void(bool)> callback, const std::string& normalPrefix,
    const std::string& pressedPrefix, const std::string& tickImage, const std::string& boxImage,
    const std::string& checkedImage, std::optional<int> width);
std::shared_ptr<CheckBox> createTextCheckBox(const std::string& normalPrefix,
                                             const std::string& pressedPrefix, const std::string& tickImage,
                                             const std::string& boxImage, const std::string& checkedImage,
                                             const std::string& text, std::optional<int> width);
std::shared_ptr<CheckBox> createIconTextCheckBox(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& tickImage,
    const std::string& boxImage, const std::string& checkedImage, const std::string& iconImage,
    const std::string& text, const std::optional<cocos2d::ccColor3B>& colour, std::optional<int> width);
/// The text check box with the light-yellow faces, the yellow box and the green tick.
std::shared_ptr<CheckBox> createYellowCheckBox(const std::string& caption);
/// The same, unchecked, calling onChange with the new state on every change.
std::shared_ptr<CheckBox> createYellowCheckBoxWithAction(const std::string& caption,
                                                         std::function<void(bool)> onChange);
/// The same with the light-green faces and the green box.
std::shared_ptr<CheckBox> createGreenCheckBox(const std::string& caption);
/// The text check box with the light-yellow h44 face, the green-pressed h44 face while checked,
/// the yellow box and the green tick; no fixed width, unchecked.
std::shared_ptr<CheckBox> createYellowCheckBoxH44(const std::string& caption);

/// The icon and text check box with the light-yellow faces, the yellow box and the green tick; the
/// text in the "title" colour, the width following the content.
std::shared_ptr<CheckBox> createYellowIconCheckBox(const std::string& iconPath, const std::string& text);

}  // namespace Gui::Default
