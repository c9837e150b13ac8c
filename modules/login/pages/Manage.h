#pragma once
// The login page "Управление аккаунтом": the change-password section and the way to the game
// settings.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/login/pages/PageBase.h"

class GUIRichTextEdit;

namespace Modules::Login::Page::Manage {

namespace Detail {

/// A section of the page: its button over its form. While one of its edit boxes is edited the
/// other sections of its group hide.
class SelectableButtonAndFrameFrame : public GUIFrame {
public:
    /// The frames of one group; held weakly, as every frame holds the group.
    using Group = std::vector<std::weak_ptr<GUIFrame>>;

    SelectableButtonAndFrameFrame(std::string name, std::shared_ptr<Group> group,
                                  std::function<void()> onChange);

    static std::shared_ptr<SelectableButtonAndFrameFrame> create(
        const std::shared_ptr<Group>& group, int width, const std::shared_ptr<GUIFrame>& form,
        const std::shared_ptr<GUIWidget>& button, const std::vector<std::shared_ptr<GUIRichTextEdit>>& edits,
        std::function<void()> onChange, const std::string& name);

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The base, then the frame shows exactly while it is selected.
    void setSelected(bool on) override;

    const std::string& getName() const { return m_name; }
    void setEnabled(bool on) { m_enabled = on; }

private:
    void setup(int width, const std::shared_ptr<GUIFrame>& form, const std::shared_ptr<GUIWidget>& button,
               const std::vector<std::shared_ptr<GUIRichTextEdit>>& edits);
    void showGroup(bool visible);

    std::string m_name;
    std::shared_ptr<Group> m_group;
    std::function<void()> m_onChange;
    bool m_enabled = true;
};

}  // namespace Detail

class Frame : public PageBase {
public:
    explicit Frame(Modules::Login::Detail::FrameBase* host);

    /// Builds the page; the change-password form starts open.
    void build();
    /// The base sizing, then the page built again from nothing (typed passwords are dropped).
    void relayout() override;

    const std::shared_ptr<GUIRichTextEdit>& getOldPasswordEdit() const { return m_oldPasswordEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getNewPasswordEdit() const { return m_newPasswordEdit; }
    const std::shared_ptr<GUIFrame>& getForm() const { return m_form; }
    const std::shared_ptr<GUIFrame>& getFiller() const { return m_filler; }

private:
    struct Section {
        std::shared_ptr<GUIFrame> frame;
        std::shared_ptr<GUIWidget> button;
    };
    Section buildPasswordSection(int width, int spacing,
                                 const std::shared_ptr<std::vector<std::shared_ptr<GUIFrame>>>& forms,
                                 const std::function<void()>& onChange);

    std::shared_ptr<GUIFrame> m_filler;
    // The current build's widgets, for the page's readers.
    std::shared_ptr<GUIFrame> m_form;
    std::shared_ptr<GUIRichTextEdit> m_oldPasswordEdit;
    std::shared_ptr<GUIRichTextEdit> m_newPasswordEdit;
};

}  // namespace Modules::Login::Page::Manage
