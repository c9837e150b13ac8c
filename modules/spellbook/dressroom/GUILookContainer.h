#pragma once
// The dress room's preview: the character's body in the edited looks on the dress room's
// background, the game and real totals of the change, "Купить" (sends "setLook" with what
// changed) and "Сбросить" (the edited looks back to the current ones). The owner registers it on
// the bus for 251, 252, 254 and 255; it listens itself to its picture's arrival (326). Made with
// std::make_shared, then init. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class BattleSprite;
class GUIFrameButton;
class GUILazySprite;
class GUIMoney;
class GUISeparator;
class GUISimpleGear;
class UserLooks;

class GUILookContainer : public GUIFrame {
public:
    explicit GUILookContainer(int height);
    ~GUILookContainer() override;

    /// The picture scale for the screen scale setting (a percentage): 4.05 - 2.8 x s / 100 for a
    /// positive setting, else 1.
    static float pictureScale(int screenScale);

    /// Dresses the body in the edited looks and shows the price of the change.
    void refresh();
    void buy();
    void reset();
    void onHairColor(const EventParams& params);
    void onSkinTint(const EventParams& params);

    std::shared_ptr<GUIMoney> getGameCost() const { return m_gameCost; }
    std::shared_ptr<GUIMoney> getRealCost() const { return m_realCost; }
    std::shared_ptr<GUIFrameButton> getBuyButton() const { return m_buyButton; }
    std::shared_ptr<GUIFrameButton> getResetButton() const { return m_resetButton; }
    std::shared_ptr<GUILazySprite> getBackground() const { return m_background; }
    std::shared_ptr<BattleSprite> getBody() const { return m_body; }
    std::shared_ptr<GUISimpleGear> getSpinner() const { return m_spinner; }
    float getPictureScale() const { return m_pictureScale; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

protected:
    // The body's operations; tests record them.
    virtual void dressBody(int gender, const UserLooks& looks, const std::map<int, int>& items);
    virtual void purgeCaches();
    virtual void playBody(const std::string& action);
    virtual int bodyState() const;
    virtual bool bodyFinished() const;

private:
    void placeOnPicture();

    std::shared_ptr<GUIMoney> m_gameCost;
    std::shared_ptr<GUIMoney> m_realCost;
    std::shared_ptr<BattleSprite> m_body;
    std::shared_ptr<GUILazySprite> m_background;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIFrameButton> m_resetButton;
    std::shared_ptr<GUISimpleGear> m_spinner;
    std::shared_ptr<GUISeparator> m_separator;
    float m_pictureScale = 1.f;
};
