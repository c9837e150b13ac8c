#pragma once
// The acting widgets of the farm seed window: a requirement cell (one seed or fertiliser with its
// use or buy button, sowing after the occupancy question, improving with its reply), the green
// "Исп." button, and the net row that shows the net set on the point and takes it off. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "gui/GUIFrame.h"

struct FarmPoint;
class ActionPointer;
class GUICell;
class GUICustomRichTextView;
class GUIFarmSeedWindow;
class GUILabel;
class Tileset;

class GUIFarmRequireItemCell : public GUIFrame {
public:
    GUIFarmRequireItemCell(const FarmPoint* point, int itemTplId, int recordId, bool improve);
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setLocked(bool locked);
    void showTaskPointer();

    // ---- read by tests ----
    const std::shared_ptr<GUICell>& getItemCell() const { return m_cell; }
    const std::shared_ptr<GUIWidget>& getActionButton() const { return m_button; }
    const std::shared_ptr<ActionPointer>& getTaskPointer() const { return m_pointer; }
    bool isLocked() const { return m_locked; }
    int getAwaitedSeq() const { return m_awaitedSeq; }
    /// Whether the player holds the item in the bag (the use button, else the buy button).
    bool holdsItem() const { return m_holds; }
    /// Runs the action button's click.
    void clickAction();
    /// Runs the item cell's click.
    void clickItem();

private:
    void sow(bool attack);
    /// The point, as the table holds it now (its id is kept: the table may be stored again).
    const FarmPoint* point() const;

    int m_awaitedSeq = -1;
    std::shared_ptr<GUICell> m_cell;
    std::shared_ptr<GUIWidget> m_button;
    std::shared_ptr<ActionPointer> m_pointer;
    std::optional<int> m_pointId;
    int m_itemTplId;
    int m_recordId;
    bool m_improve;
    bool m_locked = false;
    bool m_holds = false;
};

/// The small light-green "Исп." button, greyed while inert and darker while pressed.
class GUIFarmUseButton : public GUIFrame {
public:
    explicit GUIFarmUseButton(int width);
    void init() override;
    void setInteractive(bool on) override;
    void setPressed(bool on) override;
    void updateColor();
    const std::shared_ptr<Tileset>& getBackground() const { return m_background; }

private:
    int m_width;
    std::shared_ptr<Tileset> m_background;
};

/// The net set on the point: its cell, "Установлено" and "Прочность", and "Снять".
class GUICurrentNetFrame : public GUIFrame {
public:
    static constexpr int kRemoveEventId = -158;

    explicit GUICurrentNetFrame(GUIFarmSeedWindow* window);
    void init() override;
    void setup(const FarmPoint* point, const std::string& netItemId);
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUICell>& getItemCell() const { return m_cell; }
    const std::shared_ptr<GUICustomRichTextView>& getText() const { return m_text; }
    const std::shared_ptr<GUIWidget>& getRemoveButton() const { return m_button; }
    int getAwaitedSeq() const { return m_awaitedSeq; }
    const std::string& getNetItemId() const { return m_netItemId; }
    /// "Снять": the net comes off the point and the window closes.
    void removeNet();

private:
    int m_awaitedSeq = -1;
    std::shared_ptr<GUICell> m_cell;
    std::shared_ptr<GUICustomRichTextView> m_text;
    std::shared_ptr<GUIWidget> m_button;
    GUIFarmSeedWindow* m_window;
    std::optional<int> m_pointId;
    std::string m_netItemId;
};
