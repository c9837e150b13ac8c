#pragma once
// The shipyard's rows and busy panels: a ship of the dock (GUIShipItem), a ship to build or to
// upgrade (GUIConstructShipItem), a ship's building, repair or voyage in progress
// (GUIShipBusyPanel) and the dock's own busy line (GUIDockBusyPanel). Their timers are recomputed
// in update from the server time.

#include <list>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "core/props/PropertyBag.h"
#include "modules/sea/shipyard/DockRules.h"

class GUICellForCollections;
class GUICustomRichTextView;
class GUIFrameButton;
class GUILabel;
class GUIMoney;
class GUIProgressBar;
class GUISimpleCell;
class GUISprite;
class GUISpriteButton;

/// One "shipIngredients" record goes before the other: the templates' order (compareByOrder).
inline bool compareShipIngredients(const PropertyBag& a, const PropertyBag& b) {
    return compareByOrder(a, b);
}

/// One row of the ship list.
class GUIShipItem : public GUIFrame {
public:
    GUIShipItem(const std::string& shipId, int width);

    /// Ship data and state of the row's ship refill the row.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    /// Tints the frame and shows the dismantle button while selected.
    void setSelected(bool on) override;
    /// The picture opens the ship information, the dismantle button asks for confirmation.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Fills the texts, the sticker and the hold of the row's ship; starts the timer while the
    /// ship's state has a finish time ahead.
    void refresh();
    /// Shows the time left, at most once per second of server time unless forced; at the end
    /// the label is emptied and hidden and the timer stops.
    void updateTimer(bool force);
    /// The right, the ship idle, the ship at its berth; then the question with the refund.
    void confirmDismantle();
    /// The question, the items given back and the slot items lost, in rich-text markup.
    std::string getDismantleText() const;

    const std::string& getShipId() const { return m_shipId; }
    const std::string& getStickerPath() const { return m_stickerPath; }
    const std::shared_ptr<GUILabel>& getCapacityLabel() const { return m_line1; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_line2; }
    const std::shared_ptr<GUILabel>& getDurabilityLabel() const { return m_holdLabel; }
    bool isTimerRunning() const { return m_timerRunning; }
    const std::shared_ptr<GUISimpleCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getTimerLabel() const { return m_timerLabel; }
    const std::shared_ptr<GUISprite>& getSticker() const { return m_sticker; }
    const std::shared_ptr<GUIProgressBar>& getHoldBar() const { return m_holdBar; }
    const std::shared_ptr<GUISpriteButton>& getCloseButton() const { return m_closeButton; }

private:
    std::string m_shipId;
    std::shared_ptr<GUISimpleCell> m_cell;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_line1;
    std::shared_ptr<GUILabel> m_line2;
    std::shared_ptr<GUISprite> m_sticker;
    std::shared_ptr<GUILabel> m_holdLabel;
    std::shared_ptr<GUIProgressBar> m_holdBar;
    std::shared_ptr<GUILabel> m_timerLabel;
    std::shared_ptr<GUISpriteButton> m_closeButton;
    std::string m_stickerPath;
    bool m_timerRunning = false;
    double m_lastTimerUpdate = 0.0;
};

/// One row of the construction list: what building or upgrading to the template costs.
class GUIConstructShipItem : public GUIFrame {
public:
    GUIConstructShipItem(int width, const PropertyBag& shipTemplate, const std::string& upgradeShipId);
    ~GUIConstructShipItem() override;

    /// Money refreshes the price and the error line, the player's data the error line, the bag the
    /// ingredient counts and the error line.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The ship cells open the ship information, the button confirms.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The price in the template's money type, on red when the player has less, else on green.
    void refreshPrice();
    /// Whether the player holds each ingredient and what stands in the way.
    void refreshError();
    /// The first failing build rule (the upgrade's when the dock holds the upgrade ship): the
    /// right, the clan level, the dock's free sections (building only), the dock busy, the ship
    /// busy, the template's "buildCond" with its "cond.err" text, the first short ingredient
    /// cell; empty when building or upgrading may go ahead. The price is not looked at.
    static std::string getBuildError(const PropertyBag& shipTemplate, const std::string& upgradeShipId,
                                     const std::list<std::shared_ptr<GUICellForCollections>>& cells);
    std::string getBuildError() const;
    /// A refusal is an alert "Верфь"; an upgrade sends "startShipUpgrading" and returns the
    /// shipyard to its list with the ship chosen; a build opens the naming window.
    void confirm();
    const std::shared_ptr<GUISprite>& getPriceBackground() const { return m_priceIcon; }
    const std::shared_ptr<GUIMoney>& getPrice() const { return m_price; }
    const std::shared_ptr<GUISprite>& getPriceFrame() const { return m_priceFrame; }

    bool isUpgrading() const { return m_upgrading; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    const std::shared_ptr<GUIFrameButton>& getActionButton() const { return m_actionButton; }
    const std::list<std::shared_ptr<GUICellForCollections>>& getIngredientCells() const { return m_ingredientCells; }
    const std::shared_ptr<GUISimpleCell>& getFromCell() const { return m_fromCell; }
    const std::shared_ptr<GUISimpleCell>& getTemplateCell() const { return m_templateCell; }
    const std::shared_ptr<GUIFrame>& getCellsRow() const { return m_cellsRow; }
    const std::shared_ptr<GUICustomRichTextView>& getRequirements() const { return m_requirements; }

private:
    PropertyBag m_template;
    std::shared_ptr<GUISprite> m_priceFrame;
    std::shared_ptr<GUISprite> m_priceIcon;
    std::shared_ptr<GUIMoney> m_price;
    std::list<std::shared_ptr<GUICellForCollections>> m_ingredientCells;
    std::shared_ptr<GUISimpleCell> m_templateCell;
    std::shared_ptr<GUISimpleCell> m_fromCell;
    std::shared_ptr<GUIFrameButton> m_actionButton;
    std::shared_ptr<GUICustomRichTextView> m_requirements;
    std::string m_upgradeShipId;
    // Not members of the row's data: handles of the built layout.
    bool m_upgrading = false;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUIFrame> m_cellsRow;
};

/// A ship's building, repair or voyage in progress, with the time left and "Ускорить".
class GUIShipBusyPanel : public GUIFrame {
public:
    explicit GUIShipBusyPanel(int width);

    void update(float dt) override;
    /// "Ускорить": the berth, the right and the real money, then the question.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Closed, the button hidden, both texts empty, no ship.
    void reset();
    /// Shows the ship's state in progress.
    void setShip(const std::string& shipId);
    /// Shows the time left when it changed by a whole second (or ran out) unless forced; at 0
    /// the panel resets.
    void refreshTimer(bool force);

    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUILabel>& getStateLabel() const { return m_stateLabel; }
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    const std::shared_ptr<GUIFrameButton>& getSpeedUpButton() const { return m_speedUpButton; }
    double getShownRemaining() const { return m_shownRemaining; }

private:
    std::string m_shipId;
    std::shared_ptr<GUILabel> m_stateLabel;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUIFrameButton> m_speedUpButton;
    double m_shownRemaining = 0.0;
};

/// "Причал занят: " with a clock and the time until the player's dock is free.
class GUIDockBusyPanel : public GUIFrame {
public:
    GUIDockBusyPanel();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    /// Shown only while the player's dock is busy.
    void refresh();
    /// Shows the time left when it changed by a whole second (or ran out) unless forced; at 0
    /// or less the panel hides.
    void refreshTimer(bool force);

    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }

private:
    std::shared_ptr<GUILabel> m_timeLabel;
    double m_shownRemaining = 0.0;
};
