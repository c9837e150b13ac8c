#pragma once
// The login page "Выберите фракцию и пол": two faction logos, two gender logos, one of each
// selected (at random on a fresh page), "Назад" and "Далее".

#include <functional>
#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/PageBase.h"

class GUILazySprite;

namespace Modules::Login::Page::KindSelect {

// ---- the logos; a value other than 1 or 2 throws std::out_of_range ----
const std::string& getKindSelectedImage(Kind kind);
const std::string& getKindUnselectedImage(Kind kind);
const std::string& getGenderSelectedImage(Gender gender);
const std::string& getGenderUnselectedImage(Gender gender);

/// A logo that shows its selected or unselected image and runs its action on a click.
template <class T>
class SelectableFrame : public Gui::Button::ActionAdapter::Widget<GUIFrame> {
public:
    SelectableFrame(T value, std::function<const std::string&(T)> unselectedImagePath,
                    std::function<const std::string&(T)> selectedImagePath);

    void setSelected(bool on) override;
    virtual void updateLook();
    T getValue() const { return m_value; }
    const std::shared_ptr<GUILazySprite>& getSelectedImage() const { return m_selectedImage; }
    const std::shared_ptr<GUILazySprite>& getUnselectedImage() const { return m_unselectedImage; }

protected:
    T m_value;
    std::function<const std::string&(T)> m_unselectedImagePath;
    std::function<const std::string&(T)> m_selectedImagePath;
    std::shared_ptr<GUILazySprite> m_selectedImage;
    std::shared_ptr<GUILazySprite> m_unselectedImage;
};

class KindFrame final : public SelectableFrame<Kind> {
public:
    explicit KindFrame(Kind kind);
};

class GenderFrame final : public SelectableFrame<Gender> {
public:
    explicit GenderFrame(Gender gender);
};

/// The caption between the two logos of a row, drawn over the arrows image.
std::shared_ptr<GUIFrame> createHeader(const std::string& text);

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    void selectKind(const std::shared_ptr<KindFrame>& frame);
    void selectGender(const std::shared_ptr<GenderFrame>& frame);
    /// "Далее": stores the faction and the gender, then goes on to the character.
    void next();

    // ---- what tests read ----
    const std::shared_ptr<GUIFrame>& getKindsRow() const { return m_kindsRow; }
    const std::shared_ptr<GUIFrame>& getGendersRow() const { return m_gendersRow; }
    const std::shared_ptr<KindFrame>& getSelectedKind() const { return m_selectedKind; }
    const std::shared_ptr<GenderFrame>& getSelectedGender() const { return m_selectedGender; }
    const std::shared_ptr<GUIFrame>& getFiller() const { return m_filler; }
    const std::shared_ptr<GUIFrame>& getKindBox() const { return m_kindBox; }
    const std::shared_ptr<GUIFrame>& getGenderBox() const { return m_genderBox; }
    const std::shared_ptr<GUIWidget>& getBarSeparator() const { return m_barSeparator; }
    const std::shared_ptr<GUIWidget>& getBoxSeparator() const { return m_boxSeparator; }

private:
    void build();

    std::shared_ptr<GUIFrame> m_kindsRow;
    std::shared_ptr<GUIFrame> m_gendersRow;
    std::shared_ptr<KindFrame> m_selectedKind;
    std::shared_ptr<GenderFrame> m_selectedGender;
    std::shared_ptr<GUIFrame> m_filler;
    std::shared_ptr<GUIFrame> m_kindBox;
    std::shared_ptr<GUIFrame> m_genderBox;
    std::shared_ptr<GUIWidget> m_barSeparator;
    std::shared_ptr<GUIWidget> m_boxSeparator;
};

}  // namespace Modules::Login::Page::KindSelect
