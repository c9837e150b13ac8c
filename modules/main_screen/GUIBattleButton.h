#pragma once
// The battle button of the top panel: the battles face ("Сражения"), the two blinking waiting
// faces with the hint image above them, and in the sea journey the dice faces ("Кости") or the
// ship face ("Атаковать корабли N"). Its clicks go to its target (the top panel). Waiting starts
// and stops are also written to the window call recorder.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"

class GUILabel;
class GUISprite;

class GUIBattleButton : public MainScreen::RecordableWindow<GUIFrame> {
public:
    GUIBattleButton();
    ~GUIBattleButton() override;

    void init() override;
    void update(float dt) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIWidget::setColor;
    void setInteractive(bool on) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;

    /// The sea-journey mode: the dice faces, or the ship face while ships are detected.
    void setJourneyMode(bool on);
    /// Brings the captions and the faces in step with the mode and the ship count.
    void updateCaptions();
    void startWaiting();
    void stopWaiting();
    /// The hint lines; an empty text hides its line.
    void setHintLine1(const std::string& text);
    void setHintLine2(const std::string& text);

    /// The number of detected ships (journey mode), written before updateCaptions.
    int m_shipCount = 0;

    bool isWaiting() const { return m_waiting; }
    bool isJourneyMode() const { return m_journeyMode; }
    const std::shared_ptr<GUIFrame>& getBattleFrame() const { return m_battleFrame; }
    const std::shared_ptr<GUIFrame>& getWaitFrame() const { return m_waitFrame; }
    const std::shared_ptr<GUIFrame>& getFlashFrame() const { return m_flashFrame; }
    const std::shared_ptr<GUIFrame>& getDiceFrame() const { return m_diceFrame; }
    const std::shared_ptr<GUIFrame>& getDiceWaitFrame() const { return m_diceWaitFrame; }
    const std::shared_ptr<GUIFrame>& getDiceWaitActiveFrame() const { return m_diceWaitActiveFrame; }
    const std::shared_ptr<GUIFrame>& getWaitingFrame() const { return m_waitingFrame; }
    const std::shared_ptr<GUIFrame>& getHintFrame() const { return m_hintFrame; }
    const std::shared_ptr<GUILabel>& getHintLine1() const { return m_hintLine1; }
    const std::shared_ptr<GUILabel>& getHintLine2() const { return m_hintLine2; }
    const std::shared_ptr<GUILabel>& getBattleCaption() const { return m_battleCaption; }
    const std::shared_ptr<GUILabel>& getWaitCaption() const { return m_waitCaption; }
    const std::shared_ptr<GUILabel>& getFlashCaption() const { return m_flashCaption; }
    const std::shared_ptr<GUISprite>& getFightSprite() const { return m_fightSprite; }

private:
    /// A face: the sprite in a centred column; its caption when the text is not empty.
    std::shared_ptr<GUIFrame> makeFace(const std::shared_ptr<GUISprite>& sprite, int bottomPadding);
    std::shared_ptr<GUILabel> addCaption(GUIFrame& face, const std::string& text);
    /// The waiting faces for the current mode (the dice pair in journey mode without ships).
    void showWaitingFaces();
    /// The idle face of the mode, unless the ship face holds the button.
    void showIdleFace();
    bool journeyWithShips() const { return m_journeyMode && m_shipCount != 0; }
    void applyTint();

    std::shared_ptr<GUISprite> m_fightSprite;
    std::shared_ptr<GUISprite> m_waitSprite;
    std::shared_ptr<GUISprite> m_flashSprite;
    std::shared_ptr<GUISprite> m_diceSprite;
    std::shared_ptr<GUISprite> m_diceWaitSprite;
    std::shared_ptr<GUISprite> m_diceWaitActiveSprite;
    std::shared_ptr<GUIFrame> m_battleFrame;
    std::shared_ptr<GUIFrame> m_waitFrame;
    std::shared_ptr<GUIFrame> m_flashFrame;
    std::shared_ptr<GUIFrame> m_diceFrame;
    std::shared_ptr<GUIFrame> m_diceWaitFrame;
    std::shared_ptr<GUIFrame> m_diceWaitActiveFrame;
    std::shared_ptr<GUIFrame> m_waitingFrame;
    std::shared_ptr<GUILabel> m_hintLine1;
    std::shared_ptr<GUILabel> m_hintLine2;
    std::shared_ptr<GUIFrame> m_hintFrame;
    std::shared_ptr<GUILabel> m_battleCaption;
    std::shared_ptr<GUILabel> m_waitCaption;
    std::shared_ptr<GUILabel> m_flashCaption;
    bool m_waiting = false;
    float m_blinkTimer = 0.5f;
    bool m_blinkPhase = false;
    bool m_journeyMode = false;
};
