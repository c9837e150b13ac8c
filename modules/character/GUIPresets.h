#pragma once
// The equipment presets panel of the character window (right side, in place of the bag): the
// tab bar (list, edit), the caption and two pages, the list of the presets of one item place
// ("slots", "dragon", "dragonform") and the create/edit page. The panel changes presets only
// through the user model's preset commands. Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUILabel;
class GUIListPanel;
class GUIRichTextEdit;
class GUISpriteButton;
class GUITabPanel;
class GUICustomRichTextView;

/// One preset row: the title (a click puts the set on), then the rename, edit and remove icons.
class GUIPresetListItem : public GUIFrame {
public:
    GUIPresetListItem(const PropertyBag& preset, int width);
    ~GUIPresetListItem() override;

    void setPressed(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const PropertyBag& getPreset() const { return m_preset; }
    const std::shared_ptr<GUIFrame>& getTitleFrame() const { return m_titleFrame; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUISpriteButton>& getEditIcon() const { return m_editIcon; }
    const std::shared_ptr<GUISpriteButton>& getRemoveIcon() const { return m_removeIcon; }
    const std::shared_ptr<GUISpriteButton>& getRenameIcon() const { return m_renameIcon; }

private:
    /// Yellow while the title is up, green while it is pressed.
    void showPressedLook(bool pressed);

    PropertyBag m_preset;
    std::shared_ptr<GUIFrame> m_titleFrame;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUISpriteButton> m_editIcon;
    std::shared_ptr<GUISpriteButton> m_removeIcon;
    std::shared_ptr<GUISpriteButton> m_renameIcon;
};

/// The list page: a row per preset of the place, or the empty-list text, and the "Создать" and
/// "Закрыть" buttons.
class GUIPresetsListPage : public GUIFrame {
public:
    GUIPresetsListPage(int width, int height);
    ~GUIPresetsListPage() override;

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The rows of the presets of the place, in ascending id.
    void refresh(const std::string& place);

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIWidget>& getCreateButton() const { return m_createButton; }
    const std::shared_ptr<GUIWidget>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }

private:
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_buttons;
    std::shared_ptr<GUIWidget> m_createButton;
    std::shared_ptr<GUIWidget> m_closeButton;
    std::shared_ptr<GUILabel> m_emptyLabel;
};

/// The create/edit page: the name field, the notice and the "Сохранить" and "Отменить" buttons.
class GUIPresetsEditPage : public GUIFrame {
public:
    GUIPresetsEditPage(int width, int height);
    ~GUIPresetsEditPage() override;

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Rebuilds the page for the preset id (0: a new preset).
    void setup();
    void setPresetId(int id) { m_presetId = id; }
    int getPresetId() const { return m_presetId; }
    /// The buttons take presses again (a save the user model refused).
    void enableButtons();

    const std::shared_ptr<GUIRichTextEdit>& getNameField() const { return m_nameField; }
    const std::shared_ptr<GUICustomRichTextView>& getNotice() const { return m_notice; }
    const std::shared_ptr<GUIWidget>& getSaveButton() const { return m_saveButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }

private:
    std::shared_ptr<GUIRichTextEdit> m_nameField;
    std::shared_ptr<GUICustomRichTextView> m_notice;
    std::shared_ptr<GUIWidget> m_saveButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    int m_presetId = 0;
};

class GUIPresets : public GUIFrame {
public:
    GUIPresets(float width, float height);
    ~GUIPresets() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Keeps the place, then opens.
    void openForPlace(const std::string& place);
    const std::string& getPlace() const { return m_place; }
    /// The caption of the list, or of the edit page for the preset (0: a new one).
    void setCaption(bool list, int presetId);
    /// Field 3 of the preset: the bag's items lying in its place, under the keys 0, 1, 2, ...
    static void collectPresetItems(PropertyBag& preset);

    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUIPresetsListPage>& getListPage() const { return m_listPage; }
    const std::shared_ptr<GUIPresetsEditPage>& getEditPage() const { return m_editPage; }

private:
    void showList();
    void askRemove(int id);
    void save(int id, const std::string& name);

    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIPresetsListPage> m_listPage;
    std::shared_ptr<GUIPresetsEditPage> m_editPage;
    std::string m_place;
};
