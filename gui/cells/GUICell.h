#pragma once
// The cell of an item template: background, lazily loaded icon, count, corner and centre numbers,
// overlay, selection frame, tutorial pointer, hotkey badge, the hover-only action frame with its
// hint bar and the "cell" tooltip. What the game shows of a template beyond its picture is the
// game's cell (modules/item_cells/GUIGameCell.h), and the cell bound to an item of the player's bag
// derives from it (modules/item_cells/GUIItemCell.h). Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/ItemRecords.h"

namespace core {
class Amf;
}
class ActionPointer;
class GUICellButton;
class GUIFigurePlate;
class GUILabel;
class GUILazySprite;
class GUISprite;
class ItemTpl;

namespace Gui {
/// "static/data/gui/userInfo/item_info_overlay.png": the overlay of nearly every item cell.
const std::string& getItemInfoOverlayPath();
}  // namespace Gui

class GUICell : public GUIFrame {
public:
    /// The action mask that allows every action but "lot", "addEnchant" and the "collection" one.
    static constexpr int kDefaultActionMask = 0x27FF;

    GUICell(const std::string& backgroundPath, const std::string& source, const std::string& overlayPath);
    ~GUICell() override;

    static std::shared_ptr<GUICell> create(const std::string& backgroundPath, const std::string& source,
                                           const std::string& overlayPath);

    // ---- overrides ----
    /// Also given to the parts made on first need.
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIFrame::setColor;
    /// Counts the closed action frame's place while it is not made yet.
    cocos2d::CCRect getLocalRect(bool visibleOnly) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;
    /// Keeps the target outside the widget machinery: the cell's own presses report nothing.
    void setTarget(GUIWidget* target, int id) override;
    /// Clicks (310) and hover entries (392) of the cell's action buttons.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- own virtual operations, in slot order ----
    virtual bool runAction(GUICellButton& button);
    virtual void showActions();
    virtual void updateIcon();
    /// Opens the card of the cell's item: the toolkit's cell has none, the game's opens its item's.
    virtual void showItemInfo();
    virtual int getItemId() const { return m_itemTplId; }
    virtual const std::string& getSource() const { return m_source; }
    virtual void setSource(const std::string& place);
    virtual bool isEmpty() const { return getItemId() == 0; }
    /// True when the template is known and its picture shows at once.
    virtual bool setItemId(int itemTplId, float loadDelay);
    virtual void setCount(int count);
    virtual int getCount() const { return m_count; }
    virtual void setActive(bool active);
    virtual void setCountVisible(bool visible);
    virtual void setCenterNumber(int n);
    virtual void clearCenterNumber();
    virtual void activate();

    // ---- the rest ----
    void setBackground(const std::string& path, float scale);
    void layoutChildren();
    /// Names the cell "<place>_<template>" (getNamePlace), or by its override; "" without a template.
    void updateName();
    /// The place in the cell's name: its source.
    virtual std::string getNamePlace() const { return m_source; }
    void showOverlay(const cocos2d::ccColor3B& color);
    void hideOverlay();
    void showSelectedFrame();
    void hideSelectedFrame();
    void showPointer();
    void hidePointer();
    void setActionMask(int mask);
    int getActionMask() const { return m_actionMask; }
    void setDefaultButtonStyle(const std::string& title, const std::string& color);
    void setHotkeyChar(int ch);
    int getHotkeyChar() const { return m_hotkeyChar; }
    void setHotkeyVisible(bool visible) { m_hotkeyVisible = visible; }
    bool isHotkeyVisible() const { return m_hotkeyVisible; }
    void setCornerNumber(int n);
    void showButtonHint(GUICellButton& button);
    void setHideWhenEmpty(bool hide);
    bool isHideWhenEmpty() const { return m_hideWhenEmpty; }
    void setNameOverride(const std::string& name) { m_nameOverride = name; }
    void setActionsDirty() { m_actionsDirty = true; }

    // ---- the action buttons ----
    std::shared_ptr<GUICellButton> addActionButton(const core::Amf& params, int flags);
    void addDefaultActionButton();
    void placeActionButton(const std::shared_ptr<GUICellButton>& button, int flags);
    /// The cell's item template; null when the cell is empty or the template is unknown.
    const ItemTpl* getItemTemplate() const;

    // ---- read-back ----
    bool isActive() const { return m_active; }
    bool areActionsDirty() const { return m_actionsDirty; }
    GUIWidget* getCellTarget() const { return m_target; }
    std::shared_ptr<GUISprite> getBackground() const;
    std::shared_ptr<GUILazySprite> getIcon() const { return m_icon; }
    std::shared_ptr<GUILabel> getCountLabel() const { return m_countLabel; }
    /// The dark plate under the count; null until a count first shows.
    std::shared_ptr<GUIFigurePlate> getCountPlate() const { return m_countPlate; }
    // Most cells never show these parts: they are made on first need (a getter makes them).
    std::shared_ptr<GUILabel> getCornerLabel();
    std::shared_ptr<GUILabel> getCenterLabel();
    std::shared_ptr<GUISprite> getOverlay() const { return m_overlay; }
    std::shared_ptr<GUISprite> getSelectedFrame() const { return m_selectedFrame; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }
    std::shared_ptr<GUIFrame> getActionsFrame();
    std::shared_ptr<GUIFrame> getHintFrame();
    std::shared_ptr<GUILabel> getHintLabel();
    std::shared_ptr<GUISprite> getHotkeySprite();
    std::shared_ptr<GUILabel> getHotkeyLabel();

protected:
    // ---- what a subclass shows of the template beyond its picture ----
    /// The picture setItemId loads for a known template: its "picture" here.
    virtual const std::string& getTemplatePicture(const ItemTpl& tpl) const;
    /// Builds the parts the cell shows of its template (none here); setItemId and setSource call
    /// it once the cell took its template or dropped it.
    virtual void buildTemplateParts() {}
    /// What setItemId adds for the template once its tooltip parameters and parts are set, before
    /// the name and the actions (nothing here).
    virtual void completeTemplate(int /*itemTplId*/) {}
    /// Places the parts of buildTemplateParts; layoutChildren calls it in its turn.
    virtual void placeTemplateParts() {}
    /// A part at depth 3 that the centre label lies over even when the label is made after it.
    virtual const cocos2d::CCNode* getPartUnderCentreLabel() const { return nullptr; }

    /// Scales a sprite into (w - 4) x (h - 4) with its left-bottom corner at (2, 2).
    void fitIntoCell(GUISprite& sprite);
    // The parts made on first need, placed as layoutChildren last placed the others.
    void ensureCornerLabel();
    void ensureCenterLabel();
    void ensureActionFrames();
    void ensureHotkey();
    /// Adds a part made on first need with the opacity and colour the cell gave its children.
    void addLatePart(const std::shared_ptr<GUIWidget>& part, float z, const cocos2d::CCNode* madeBefore);
    void placeCountPlate();
    /// While the cell is hovered, an action button at the count's corner stands in its place:
    /// the count and its plate are not drawn under it.
    void keepCountClearOfActions();
    void placeCornerLabel();
    void placeCenterLabel();
    void placeActionsFrame();
    void placeHotkey();
    /// Replaces the tooltip parameters with a copy of the current ones changed by the function.
    template <class Change>
    void changeAltParams(Change change) {
        EventParams params = getAltParams();
        change(params);
        setAltParams(params);
    }

    int m_itemTplId = 0;
    bool m_active = true;
    bool m_hideWhenEmpty = false;
    bool m_actionsDirty = true;
    int m_count = 0;
    float m_backgroundScale;
    std::string m_source;
    std::shared_ptr<GUISprite> m_background;
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUISprite> m_selectedFrame;
    std::shared_ptr<GUILabel> m_countLabel;
    /// The dark plate under the count, made when a count first shows.
    std::shared_ptr<GUIFigurePlate> m_countPlate;
    std::shared_ptr<GUILabel> m_cornerLabel;
    std::shared_ptr<GUILabel> m_centerLabel;
    std::shared_ptr<GUISprite> m_overlay;
    std::shared_ptr<ActionPointer> m_pointer;
    std::string m_overlayPath;
    std::string m_nameOverride;
    std::shared_ptr<GUIFrame> m_actionsFrame;
    std::shared_ptr<GUILabel> m_hintLabel;
    std::shared_ptr<GUIFrame> m_hintFrame;
    /// Receiver of the cell's own reports; not owned, cleared when it is destroyed.
    GUIWidget* m_target = nullptr;
    std::string m_defaultButtonTitle;
    std::string m_defaultButtonColor;
    int m_actionMask = kDefaultActionMask;
    std::shared_ptr<GUISprite> m_hotkeySprite;
    std::shared_ptr<GUILabel> m_hotkeyLabel;
    int m_hotkeyChar = 0;
    bool m_hotkeyVisible = false;
    /// The count label the cell made (a subclass may replace m_countLabel).
    const cocos2d::CCNode* m_ownCountLabel = nullptr;
    bool m_opacityGiven = false;
    bool m_colorGiven = false;
    /// The size layoutChildren last placed the parts for.
    int m_laidOutWidth = 0;
    int m_laidOutHeight = 0;
};
