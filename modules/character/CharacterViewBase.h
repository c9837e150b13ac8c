#pragma once
// The paper doll: a frame of 410 x 402 design units scaled to the size it is given, showing a
// character's figure on a background with its particle effect, and the equipment slot cells
// around it filled with the worn items, compared with the other side's items in compare mode.
// Subclasses build the cells (createSlots) and dress the figure (updateFigure). Main thread only.

#include <list>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "user/CpyItemsCL.h"

class BattleSprite;
class GUILazySprite;
class GUISimpleGear;
class HeroSlotCell;
class ItemData;
class MagicEmitter;

class CharacterViewBase : public GUIFrame {
public:
    static constexpr float kDesignWidth = 410.f;
    static constexpr float kDesignHeight = 402.f;

    CharacterViewBase(const std::string& place, int width, int height, bool otherPlayer, bool compare);
    ~CharacterViewBase() override;

    // ---- own virtual operations, in slot order ----
    virtual void refreshItems();
    virtual std::shared_ptr<GUIFrame> createSlots() { return nullptr; }
    virtual const std::string& getAnimationName() const { return m_animationName; }
    virtual void setAnimationName(const std::string& name) { m_animationName = name; }
    virtual void show();
    virtual void hide();
    virtual void updateFigure() {}
    virtual void placeFigure();

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    std::shared_ptr<HeroSlotCell> addSlotCell(const std::string& maskName, const std::string& slotName,
                                              const std::string& pictureFile, int cellType);
    std::shared_ptr<HeroSlotCell> addSlotCellWithPath(const std::string& maskName, const std::string& slotName,
                                                      const std::string& picturePath, int cellType);
    static std::shared_ptr<GUIFrame> createLayoutFrame(int layoutMode, std::uint32_t alignment, float spacing);
    void setPlace(const std::string& place);

    const std::string& getPlace() const { return m_place; }
    float getViewScale() const { return m_scale; }
    bool isOtherPlayer() const { return m_otherPlayer; }
    bool isCompare() const { return m_compare; }
    const std::list<std::shared_ptr<HeroSlotCell>>& getCells() const { return m_cells; }
    const std::shared_ptr<BattleSprite>& getFigure() const { return m_figure; }
    const std::shared_ptr<GUIFrame>& getClipFrame() const { return m_clipFrame; }
    const std::shared_ptr<GUISimpleGear>& getGear() const { return m_gear; }
    const std::shared_ptr<GUILazySprite>& getBackgroundSprite() const { return m_background; }
    const std::shared_ptr<MagicEmitter>& getEffect() const { return m_effect; }

    /// The background of a place: the mount hall for any place naming a mount.
    static std::string backgroundPathFor(const std::string& place);
    /// The comparison score of an item template: the sum of its "skills" values.
    static double scoreOf(int itemTplId);

protected:
    std::shared_ptr<HeroSlotCell> m_firstHandCell;
    std::shared_ptr<HeroSlotCell> m_leftHandCell;
    std::shared_ptr<HeroSlotCell> m_rightHandCell;
    std::shared_ptr<HeroSlotCell> m_dualHandCell;
    std::list<std::shared_ptr<HeroSlotCell>> m_cells;
    std::shared_ptr<BattleSprite> m_figure;
    std::shared_ptr<GUIFrame> m_clipFrame;
    std::string m_place;
    std::shared_ptr<GUISimpleGear> m_gear;
    std::shared_ptr<GUILazySprite> m_background;
    float m_scale = 1.f;
    std::shared_ptr<MagicEmitter> m_effect;
    bool m_otherPlayer = false;
    bool m_compare = false;
    std::string m_animationName = "userinfo";

private:
    /// Compares the cell's item with the first comparable item worn on the other side.
    void compareCell(HeroSlotCell& cell, const ItemData& item, const CpyItemsCL::Items& compared);
    bool m_listeningToBackground = false;
};
