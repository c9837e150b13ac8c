#pragma once
// The score bar of a running clan war: the player's clan fills from the left edge and the enemy
// from the right edge towards the centre, each in its faction's image; a mark hangs below the
// centre and three numbers stand under the bar (own score, winning score, enemy score).

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;
class GUISprite;

class GUIWarProgressBar : public GUIFrame {
public:
    /// leftWord, rightWord: "Valor" or "Sadar", naming the fill image and the number's colour.
    GUIWarProgressBar(int width, const std::string& leftWord, const std::string& rightWord);
    ~GUIWarProgressBar() override;

    /// The fill image of a faction word.
    static std::string fillImage(const std::string& word);
    /// "valor" for exactly "Valor", "sadar" otherwise.
    static std::string colourName(const std::string& word);

    /// Recomputes the fill widths and the border places from the values and the target (the
    /// values are clamped to 0..target by the owner; target 0 fills both halves).
    void layoutFills();

    void setLeftValue(int value) { m_leftValue = value; }
    void setRightValue(int value) { m_rightValue = value; }
    void setTarget(int value) { m_target = value; }
    using GUIWidget::setTarget;
    int getLeftValue() const { return m_leftValue; }
    int getRightValue() const { return m_rightValue; }
    int getTarget() const { return m_target; }

    const std::shared_ptr<GUIFrame>& getBar() const { return m_bar; }
    const std::shared_ptr<GUIWidget>& getLeftFill() const { return m_leftFill; }
    const std::shared_ptr<GUIWidget>& getRightFill() const { return m_rightFill; }
    const std::shared_ptr<GUISprite>& getLeftBorder() const { return m_leftBorder; }
    const std::shared_ptr<GUISprite>& getRightBorder() const { return m_rightBorder; }
    const std::shared_ptr<GUISprite>& getCentreCut() const { return m_centreCut; }
    const std::shared_ptr<GUILabel>& getLeftNumber() const { return m_leftNumber; }
    const std::shared_ptr<GUILabel>& getRightNumber() const { return m_rightNumber; }
    const std::shared_ptr<GUILabel>& getCentreNumber() const { return m_centreNumber; }

private:
    int m_barWidth;
    std::shared_ptr<GUIFrame> m_bar;
    std::shared_ptr<GUIWidget> m_leftFill;
    std::shared_ptr<GUIWidget> m_rightFill;
    std::shared_ptr<GUISprite> m_leftBorder;
    std::shared_ptr<GUISprite> m_rightBorder;
    std::shared_ptr<GUISprite> m_centreCut;
    std::shared_ptr<GUILabel> m_leftNumber;
    std::shared_ptr<GUILabel> m_rightNumber;
    std::shared_ptr<GUILabel> m_centreNumber;
    int m_leftValue = 0;
    int m_rightValue = 0;
    int m_target = 0;
};
