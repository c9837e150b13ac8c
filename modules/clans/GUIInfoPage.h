/*
 * Declares a clan page whose widgets live in private fields as shared pointers and are handed out
 * through const getters. The overrides are the ways in: bus events, frame ticks, widget events,
 * and the page being shown or hidden. The public methods after them each deal with one area of the
 * page, so an area can be brought up to date without the rest. Dissolution is the state with a
 * clock: its remaining time is one number, m_remaining, which callers can read but not set.
 */
#pragma once
// The clan window's information tab: the clan's emblem, title and empire, the tax block, the
// level bar and the site buttons; the description with the leader's editing and "hide" box; the
// leader's dissolve row with its countdown.

#include <memory>
#include <string>
#include <vector>

#include "modules/clans/ClanPages.h"

// Forward declarations are enough here because a shared_ptr may name an incomplete type. Code that
// calls a method on a widget returned by a getter must include that widget's own header.
class GUICustomRichTextView;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIProgressBar;
class GUIRichTextEdit;
class GUISeparator;

class GUIInfoPage : public GUIClanPage {
public:
    GUIInfoPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                const std::shared_ptr<GUIPropertySheet>& sheet);
    // Marked override, so the base destructor is virtual and deleting the page through a base
    // pointer runs this one too.
    ~GUIInfoPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    void refreshInfo();
    void showDescription();
    void layoutDescription();
    void refreshEditButtons();
    void refreshDissolveRow();
    void showDissolving(bool dissolving);
    void setEditMode(bool on);
    void confirmDissolve();

    // ---- parts, for the window and its tests ----
    const std::shared_ptr<GUIListPanel>& getPageList() const { return m_pageList; }
    // The widget getters return a reference to the field, not a copy of the pointer. A caller that
    // keeps the reference sees any later replacement or reset of the field; to hold on to one
    // particular widget, copy the shared_ptr. A field that has not been assigned yet reads as
    // null.
    const std::shared_ptr<GUIFrame>& getInfoPanel() const { return m_infoPanel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getEmpireLabel() const { return m_empireLabel; }
    const std::shared_ptr<GUILazySprite>& getEmblem() const { return m_emblem; }
    const std::shared_ptr<GUIFrame>& getTaxBlock() const { return m_taxBlock; }
    /// The tax button's caption; empty without the button.
    const std::string& getTaxCaption() const { return m_taxCaption; }
    /// The no-tax text; empty without it.
    const std::string& getNoTaxText() const { return m_noTaxText; }
    const std::shared_ptr<GUIWidget>& getTaxButton() const { return m_taxButton; }
    // Gives the stored markup string, not the view that displays it.
    const std::string& getExperienceText() const { return m_experienceMarkup; }
    const std::shared_ptr<GUIFrame>& getLevelBarRow() const { return m_levelBarRow; }
    const std::shared_ptr<GUILabel>& getCurrentLevelLabel() const { return m_currentLevelLabel; }
    const std::shared_ptr<GUILabel>& getNextLevelLabel() const { return m_nextLevelLabel; }
    const std::shared_ptr<GUIProgressBar>& getExperienceBar() const { return m_experienceBar; }
    const std::shared_ptr<GUIFrame>& getButtonBar() const { return m_buttonBar; }
    const std::shared_ptr<GUIWidget>& getEditButton() const { return m_editButton; }
    const std::shared_ptr<GUIWidget>& getSaveButton() const { return m_saveButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIWidget>& getHideCheckBox() const { return m_hideBox; }
    // No field of this class mirrors the state of the box; m_hideBox is the one thing kept for it.
    bool isHideChecked() const;
    const std::shared_ptr<GUIFrame>& getHeaderRow() const { return m_headerRow; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    const std::shared_ptr<GUIListPanel>& getDescriptionList() const { return m_descriptionList; }
    const std::shared_ptr<GUIRichTextEdit>& getDescriptionEditor() const { return m_editor; }
    const std::shared_ptr<GUIFrame>& getDissolveRow() const { return m_dissolveRow; }
    const std::shared_ptr<GUIFrame>& getDissolveColumn() const { return m_dissolveColumn; }
    const std::shared_ptr<GUIWidget>& getDissolveButton() const { return m_dissolveButton; }
    const std::shared_ptr<GUIWidget>& getStopButton() const { return m_stopButton; }
    const std::shared_ptr<GUILabel>& getCountdownLabel() const { return m_countdownLabel; }
    // Returned by value, unlike the other widget getters: the caller gets its own vector and can
    // loop over it while the page changes m_webButtons. The buttons themselves are still shared.
    std::vector<std::shared_ptr<GUIWidget>> getWebButtons() const { return m_webButtons; }
    double getRemaining() const { return m_remaining; }

private:
    /// Reads the clan's removeTime into the countdown; true while a dissolution runs.
    bool readDissolveState();
    std::shared_ptr<GUIFrame> createLevelCircle(bool green);
    // Static, so it can use nothing but its arguments: the circle, the label and the colour flag
    // must belong together.
    static void placeLevelLabel(const std::shared_ptr<GUIFrame>& circle, const std::shared_ptr<GUILabel>& label,
                                bool green);
    void onHideClicked();
    void startEditing();
    // Both ways out of editing share this one method; the flag tells whether the text is to be
    // kept.
    void endEditing(bool save);
    void setCaption();

    std::shared_ptr<GUIListPanel> m_pageList;
    std::shared_ptr<GUIFrame> m_infoPanel;
    std::shared_ptr<GUIFrame> m_leftColumn;
    std::shared_ptr<GUIFrame> m_nameRow;
    std::shared_ptr<GUILazySprite> m_emblem;
    std::shared_ptr<GUILabel> m_empireLabel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIFrame> m_taxBlock;
    std::shared_ptr<GUIWidget> m_taxButton;
    std::string m_taxCaption;
    // Kept as plain text because the no-tax message has no widget field of its own.
    std::string m_noTaxText;
    std::shared_ptr<GUIFrame> m_rightColumn;
    std::shared_ptr<GUICustomRichTextView> m_experienceText;
    // Stands beside m_experienceText, the view, so that the text can be read back without asking
    // the widget. The two have to be changed together.
    std::string m_experienceMarkup;
    std::shared_ptr<GUIFrame> m_levelBarRow;
    std::shared_ptr<GUIFrame> m_greenCircle;
    std::shared_ptr<GUIFrame> m_redCircle;
    std::shared_ptr<GUILabel> m_currentLevelLabel;
    std::shared_ptr<GUILabel> m_nextLevelLabel;
    std::shared_ptr<GUIProgressBar> m_experienceBar;
    std::shared_ptr<GUIFrame> m_webRow;
    std::vector<std::shared_ptr<GUIWidget>> m_webButtons;
    std::shared_ptr<GUIFrame> m_descriptionBlock;
    std::shared_ptr<GUIFrame> m_headerRow;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIFrame> m_buttonBar;
    std::shared_ptr<GUIWidget> m_editButton;
    std::shared_ptr<GUIWidget> m_saveButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIWidget> m_hideBox;
    // False until something sets it.
    bool m_hasCoatOfArms = false;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIListPanel> m_descriptionList;
    std::shared_ptr<GUIRichTextEdit> m_editor;
    std::shared_ptr<GUIFrame> m_dissolveRow;
    std::shared_ptr<GUIFrame> m_dissolveColumn;
    std::shared_ptr<GUIWidget> m_dissolveButton;
    std::shared_ptr<GUIWidget> m_stopButton;
    std::shared_ptr<GUILabel> m_countdownLabel;
    // Zero until a countdown has been read. It is a double, while update() receives its step as a
    // float.
    double m_remaining = 0.0;
};
