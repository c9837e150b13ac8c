#pragma once
// The entry of an option button set: a button face with a centred title, yellow while not chosen
// and green while chosen (lighter faces with lightStyle). The faces are greyed while pressed and
// drawn at half opacity while the button is not interactive. Both faces stay hidden until the list
// loads the button. Main thread only.

#include <memory>
#include <string>

#include "gui/widgets/GUIOptionItem.h"

class GUILabel;

class GUIOptionButton : public GUIOptionItem {
public:
    static constexpr int kNormalFace = 0;
    static constexpr int kChosenFace = 1;

    GUIOptionButton(const std::string& title, int width, bool lightStyle);
    ~GUIOptionButton() override;

    static std::shared_ptr<GUIOptionButton> create(const std::string& title, int width, bool lightStyle);

    /// The faces, hidden, the height of the face art and the title label.
    void init() override;
    void setInteractive(bool on) override;
    void setPressed(bool on) override;
    void setTitle(const std::string& title) override;
    const std::string& getTitle() const override;
    void onSelectionChanged(bool selected) override;

    /// Shows the not-chosen face.
    void load() override;
    /// Removes the children.
    void unload() override;

    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }
    bool isLightStyle() const { return m_lightStyle; }

private:
    template <class F>
    void forEachFace(F f);

    std::shared_ptr<GUILabel> m_label;
    bool m_lightStyle;
};
