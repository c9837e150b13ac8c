#pragma once
// The share bonus window (0: killed bots, 1: killed users): opens itself when the server announces
// its bonus (bus 208), shows the reward from "shareBonuses" and collects it with "getBonus".

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIBatchSprite;
class GUIFrame;
class GUILazySprite;
class GUIMoney;
class GUISprite;

class GUIBonusInfoWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    explicit GUIBonusInfoWindow(int forPlayers);
    ~GUIBonusInfoWindow() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void init() override;
    void onOpen() override;

    /// Sends "getBonus" for the window's type; the window closes unless the command was refused.
    void collect();

    int getVariant() const { return m_forPlayers; }
    const std::string& getType() const { return m_type; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIBatchSprite>& getRibbon() const { return m_ribbon; }
    const std::shared_ptr<GUISprite>& getTitleImage() const { return m_titleImage; }
    const std::shared_ptr<GUILazySprite>& getBonusPicture() const { return m_bonusPicture; }
    const std::shared_ptr<GUIMoney>& getMoney() const { return m_money; }
    const std::shared_ptr<GUIFrame>& getButton() const { return m_button; }
    const std::string& getCongratulation() const { return m_congratulation; }

private:
    std::shared_ptr<GUIFrame> makeButton();

    int m_forPlayers = 0;
    std::string m_type;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIBatchSprite> m_ribbon;
    std::shared_ptr<GUISprite> m_titleImage;
    std::shared_ptr<GUILazySprite> m_bonusPicture;
    std::shared_ptr<GUIMoney> m_money;
    std::shared_ptr<GUIFrame> m_button;
    std::string m_congratulation;
};
