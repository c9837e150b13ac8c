#pragma once
// One payment-method block of the card and wallet page: the block picture with its small and big
// icons, two text lines and a "Купить" button under it. A click on the picture or the button
// posts bus 289 {"url": key}; the page opens the method's payment page. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIFrameButton;
class GUILabel;
class GUISpriteButton;

class GUIEnPayItem : public GUIFrame {
public:
    /// text: the two lines separated by "|"; without "|" the block shows no text.
    GUIEnPayItem(std::string key, const std::string& smallIcon, const std::string& bigIcon,
                 const std::string& text);
    ~GUIEnPayItem() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::string& getKey() const { return m_key; }
    const std::shared_ptr<GUISpriteButton>& getBackground() const { return m_background; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    /// The two text lines; null without "|".
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_title; }
    const std::shared_ptr<GUILabel>& getTextLabel() const { return m_text; }

private:
    std::string m_key;
    std::shared_ptr<GUISpriteButton> m_background;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_text;
};
