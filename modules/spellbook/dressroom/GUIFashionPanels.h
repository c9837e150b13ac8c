#pragma once
// The fashion strip of the dress room: two horizontal icon lists (fashions of the player's gender
// and fashion backgrounds, unique records never listed) and the purchase panel with the price of
// the selected pair and the one button that fits it. The selection travels on bus event 376
// {"fashionId", "fashionBgId"} (each optional): an icon's click posts its own key, the panel's
// refresh posts the preselected pair. Buying or applying sends "setFashion" through the user
// model; the panel refreshes on 103. Made with std::make_shared, then init. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrame.h"

class GUIFrameButton;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIMoney;
class GUISprite;

namespace DressRoom {
constexpr const char* kFashionFrame = "static/data/gui/dressroom/miniFashionFrame.png";
constexpr const char* kFashionFrameSelected = "static/data/gui/dressroom/miniFashionFrameSelected.png";
constexpr const char* kFashionOwnedMark = "static/data/gui/greenCheckCircle.png";
}  // namespace DressRoom

/// "order" ascending, then "id"; for fashions and backgrounds alike.
bool compareByOrderThenId(const FashionTpl& a, const FashionTpl& b);
bool compareByOrderThenId(const FashionBgTpl& a, const FashionBgTpl& b);
/// The fashions of the gender (a record's gender 0, or the given 0, fits any), in display order.
std::vector<FashionTpl> listFashions(int gender, bool excludeUnique);
std::vector<FashionBgTpl> listFashionBgs(bool excludeUnique);

/// One icon of a list: its frame (or the selected frame), the owned mark and the icon picture.
/// Tagged with the record id; a click posts 376 with its own key only.
class GUIFashionIcon : public GUIFrame {
public:
    GUIFashionIcon(bool isBackground, int id, const std::string& iconPath, bool owned);
    ~GUIFashionIcon() override;

    void updateLook();

    bool isBackground() const { return m_isBackground; }
    bool isOwned() const { return m_owned; }
    std::shared_ptr<GUISprite> getFrame() const { return m_frame; }
    std::shared_ptr<GUISprite> getSelectedFrame() const { return m_selectedFrame; }
    std::shared_ptr<GUISprite> getOwnedMark() const { return m_ownedMark; }
    std::shared_ptr<GUILazySprite> getIcon() const { return m_icon; }

    void setSelected(bool on) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    bool m_isBackground;
    bool m_owned;
    std::shared_ptr<GUISprite> m_frame;
    std::shared_ptr<GUISprite> m_selectedFrame;
    std::shared_ptr<GUISprite> m_ownedMark;
    std::shared_ptr<GUILazySprite> m_icon;
};

/// The price and the purchase buttons of the selected pair.
class GUIFashionBuyPanel : public GUIFrame {
public:
    explicit GUIFashionBuyPanel(int height);
    ~GUIFashionBuyPanel() override;

    void refresh();
    /// The unowned parts' prices in real money and in game money.
    int getRealPrice() const;
    int getGamePrice() const;
    void onBuyClicked();

    void setSelection(int fashionId, int fashionBgId);
    int getFashionId() const { return m_fashionId; }
    int getFashionBgId() const { return m_fashionBgId; }
    void setFashionId(int id) { m_fashionId = id; }
    void setFashionBgId(int id) { m_fashionBgId = id; }

    std::shared_ptr<GUILabel> getPriceLabel() const { return m_priceLabel; }
    std::shared_ptr<GUILabel> getCurrentLabel() const { return m_currentLabel; }
    std::shared_ptr<GUIMoney> getRealMoney() const { return m_realMoney; }
    std::shared_ptr<GUIMoney> getGameMoney() const { return m_gameMoney; }
    std::shared_ptr<GUIFrameButton> getBuyFashionButton() const { return m_buyFashionButton; }
    std::shared_ptr<GUIFrameButton> getBuyBackgroundButton() const { return m_buyBackgroundButton; }
    std::shared_ptr<GUIFrameButton> getBuySetButton() const { return m_buySetButton; }
    std::shared_ptr<GUIFrameButton> getApplyButton() const { return m_applyButton; }

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    /// Steps after the unique-fashion warning: prices, money check, confirmation or command.
    void buySelected();

    int m_fashionId = 0;
    int m_fashionBgId = 0;
    std::shared_ptr<GUILabel> m_priceLabel;
    std::shared_ptr<GUILabel> m_currentLabel;
    std::shared_ptr<GUIMoney> m_realMoney;
    std::shared_ptr<GUIMoney> m_gameMoney;
    std::shared_ptr<GUIFrameButton> m_buyFashionButton;
    std::shared_ptr<GUIFrameButton> m_buyBackgroundButton;
    std::shared_ptr<GUIFrameButton> m_buySetButton;
    std::shared_ptr<GUIFrameButton> m_applyButton;
};

/// The strip along the bottom of the fashion viewer, w x 220 (s), darkening what lies behind.
class GUIFashionBottomPanel : public GUIFrame {
public:
    explicit GUIFashionBottomPanel(int width);
    ~GUIFashionBottomPanel() override;

    /// Fills both lists and posts the preselected pair on 376.
    void refresh();
    /// Empties both lists and leaves 376 and 103.
    void onHide();

    std::shared_ptr<GUIListPanel> getFashionList() const { return m_fashionList; }
    std::shared_ptr<GUIListPanel> getBackgroundList() const { return m_backgroundList; }
    std::shared_ptr<GUIFashionBuyPanel> getBuyPanel() const { return m_buyPanel; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void draw() override;

private:
    void listen(bool on);

    std::shared_ptr<GUIListPanel> m_fashionList;
    std::shared_ptr<GUIListPanel> m_backgroundList;
    std::shared_ptr<GUIFashionBuyPanel> m_buyPanel;
};
