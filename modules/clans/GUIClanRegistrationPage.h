#pragma once
// The clan window's registration tab of a player without a clan: the chosen emblem, the name
// field and the register button with its price; the emblem chooser; the founding documents with
// the player's counts, or the note that they are collected; the registration rules.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "modules/clans/ClanPages.h"

class GUICellForCollections;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIRichTextEdit;
class GUIRichTextView;
class GUISeparator;
namespace Gui::ScrollableTable {
class Widget;
}

class GUIClanRegistrationPage;

namespace Modules::Clan::Detail {

/// The name row: refits the page's name field whenever the emblem preview's image is set.
class ClanNameFrame : public GUIFrame {
public:
    ClanNameFrame(const std::shared_ptr<GUILazySprite>& preview, GUIClanRegistrationPage* page);
    ~ClanNameFrame() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    std::shared_ptr<GUILazySprite> m_emblemPreview;
    std::function<void()> m_onPreviewChanged;
};

}  // namespace Modules::Clan::Detail

class GUIClanRegistrationPage : public GUIClanPage {
public:
    GUIClanRegistrationPage(const std::string& icon, const std::string& title, float width, float height,
                            const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIClanRegistrationPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// The readiness again: every cell recounted, the button woken or greyed, the ready note or
    /// the documents shown.
    void updateReadiness();
    /// The checks of the register button, in order, then "createClan".
    void onRegisterClicked(int price);
    /// Selects the emblem's button, shows its picture and keeps its id.
    void selectEmblem(const std::weak_ptr<GUIWidget>& button, int id, const std::string& picture);
    /// The name field as wide as the name row leaves it.
    void refitNameEdit();

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIWidget>& getRegisterButton() const { return m_registerButton; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<Gui::ScrollableTable::Widget>& getEmblemTable() const { return m_emblemTable; }
    const std::shared_ptr<GUILazySprite>& getEmblemPreview() const { return m_emblemPreview; }
    /// The emblem ids the chooser offers, in its order.
    const std::vector<int>& getOfferedEmblems() const { return m_offeredEmblems; }
    const std::vector<std::shared_ptr<GUIWidget>>& getEmblemButtons() const { return m_emblemButtons; }
    int getSelectedEmblemId() const { return m_selectedEmblemId; }
    const std::vector<std::shared_ptr<GUICellForCollections>>& getItemCells() const { return m_itemCells; }
    const std::shared_ptr<GUIFrame>& getReadyFrame() const { return m_readyFrame; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    const std::shared_ptr<GUILabel>& getItemsLabel() const { return m_itemsLabel; }
    const std::shared_ptr<GUIFrame>& getItemsPanel() const { return m_itemsPanel; }
    int getReadinessEvaluations() const { return m_evaluations; }

private:
    void buildPage();
    std::shared_ptr<GUIRichTextEdit> createNameEdit(int width);
    std::shared_ptr<GUIWidget> createRegisterButton();
    std::shared_ptr<GUIWidget> createDescription(int width);
    void createItemCells();
    void clearEmblems();
    void rebuildEmblems();

    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIWidget> m_registerButton;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<Modules::Clan::Detail::ClanNameFrame> m_nameRow;
    std::shared_ptr<Gui::ScrollableTable::Widget> m_emblemTable;
    std::shared_ptr<GUILazySprite> m_emblemPreview;
    int m_selectedEmblemId = 0;
    bool m_readinessDirty = false;
    int m_emblemScroll = 0;
    std::vector<std::shared_ptr<GUICellForCollections>> m_itemCells;
    std::function<void(bool)> m_onReadinessChanged;
    std::shared_ptr<GUIFrame> m_readyFrame;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUILabel> m_itemsLabel;
    std::shared_ptr<GUIFrame> m_itemsPanel;
    std::vector<int> m_offeredEmblems;
    std::vector<std::shared_ptr<GUIWidget>> m_emblemButtons;
    int m_evaluations = 0;
};
