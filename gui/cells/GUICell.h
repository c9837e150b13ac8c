#pragma once
// The cell of an item template: background, lazily loaded icon, count, corner and centre numbers,
// enchant-slot badges, overlay, selection frame, tutorial pointer, hotkey badge, the hover-only
// action frame with its hint bar and the "cell" tooltip. The cell bound to an item of the player's
// bag is the game's (modules/item_cells/GUIItemCell.h). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"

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

    // ---- what the game hands every cell ----
    /// The "weaponType" of two-handed weapons; 0 until the game hands it over.
    static void setTwoHandedWeaponType(int weaponType);
    /// The spell source type of each cell source ("bag", "belt", ...); a source without one has 0.
    static void setSpellSourceTypes(std::map<std::string, int> types);
    /// An enchant slot of an enchant slot group: its name and its order (the badge rows list the
    /// slots by it, lowest first, equal ones in the group's order).
    struct EnchantSlotPlace {
        std::string name;
        int order = 0;
    };
    /// The enchant slots of each enchant slot group, in the group's order. The game hands them
    /// over whenever its enchant slot groups or slots load; a cell shows them when it next takes
    /// an item.
    static void setEnchantSlotGroups(std::map<int, std::vector<EnchantSlotPlace>> groups);
    /// The fields of the global store's offer of an item template that the player sees (real
    /// money preferred), or null; asked each time a cell takes an item template.
    using RealMoneyOfferLookup = std::function<const PropertyBag*(int itemTplId)>;
    /// Installs the look-up (the game does at start-up). A cell that takes an item template while
    /// none is installed stops with a message naming it where assertions are on (the test build);
    /// otherwise it finds no offer.
    static void setRealMoneyOfferLookup(RealMoneyOfferLookup lookup);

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
    virtual void showItemInfo();
    virtual int getItemId() const { return m_itemTplId; }
    virtual const std::string& getSource() const { return m_source; }
    virtual int getSpellSourceType() const;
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
    void updateName();
    void showOverlay(const cocos2d::ccColor3B& color);
    void hideOverlay();
    void showSelectedFrame();
    void hideSelectedFrame();
    void showPointer();
    void hidePointer();
    void setNpcItem(const NpcItem& offer, bool showPrice);
    NpcItem& getNpcItem() { return m_npcItem; }
    bool isShowNpcPrice() const { return m_showNpcPrice; }
    void setActionMask(int mask);
    int getActionMask() const { return m_actionMask; }
    void setDefaultButtonStyle(const std::string& title, const std::string& color);
    void setHotkeyChar(int ch);
    int getHotkeyChar() const { return m_hotkeyChar; }
    void setHotkeyVisible(bool visible) { m_hotkeyVisible = visible; }
    bool isHotkeyVisible() const { return m_hotkeyVisible; }
    void setEnchantRowsVisible(bool visible);
    void setUseWeaponPicture(bool use) { m_useWeaponPicture = use; }
    void setCornerNumber(int n);
    void buildEnchantSlots();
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
    bool isTwoHanded() const { return m_isTwoHanded; }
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
    std::shared_ptr<GUIFrame> getEnchantRowA();
    std::shared_ptr<GUIFrame> getEnchantRowB();
    std::shared_ptr<GUISprite> getOverlay() const { return m_overlay; }
    std::shared_ptr<GUISprite> getSelectedFrame() const { return m_selectedFrame; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }
    std::shared_ptr<GUIFrame> getActionsFrame();
    std::shared_ptr<GUIFrame> getHintFrame();
    std::shared_ptr<GUILabel> getHintLabel();
    std::shared_ptr<GUISprite> getHotkeySprite();
    std::shared_ptr<GUILabel> getHotkeyLabel();

protected:
    /// Scales a sprite into (w - 4) x (h - 4) with its left-bottom corner at (2, 2).
    void fitIntoCell(GUISprite& sprite);
    // The parts made on first need, placed as layoutChildren last placed the others.
    void ensureCornerLabel();
    void ensureCenterLabel();
    void ensureEnchantRows();
    void ensureActionFrames();
    void ensureHotkey();
    /// Adds a part made on first need with the opacity and colour the cell gave its children.
    void addLatePart(const std::shared_ptr<GUIWidget>& part, float z, const cocos2d::CCNode* madeBefore);
    void placeCountPlate();
    void placeCornerLabel();
    void placeCenterLabel();
    void placeEnchantRows();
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
    bool m_isTwoHanded = false;
    bool m_useWeaponPicture = false;
    bool m_active = true;
    bool m_hideWhenEmpty = false;
    bool m_actionsDirty = true;
    int m_count = 0;
    float m_backgroundScale;
    std::string m_source;
    NpcItem m_npcItem;
    bool m_showNpcPrice = false;
    std::shared_ptr<GUISprite> m_background;
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUISprite> m_selectedFrame;
    std::shared_ptr<GUILabel> m_countLabel;
    /// The dark plate under the count, made when a count first shows.
    std::shared_ptr<GUIFigurePlate> m_countPlate;
    std::shared_ptr<GUILabel> m_cornerLabel;
    std::shared_ptr<GUILabel> m_centerLabel;
    std::shared_ptr<GUIFrame> m_enchantRowA;
    std::shared_ptr<GUIFrame> m_enchantRowB;
    std::shared_ptr<GUIFrame> m_enchantColumn;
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
    bool m_enchantRowsHidden = false;
    /// The count label the cell made (a subclass may replace m_countLabel).
    const cocos2d::CCNode* m_ownCountLabel = nullptr;
    bool m_opacityGiven = false;
    bool m_colorGiven = false;
    /// The size layoutChildren last placed the parts for.
    int m_laidOutWidth = 0;
    int m_laidOutHeight = 0;
};
