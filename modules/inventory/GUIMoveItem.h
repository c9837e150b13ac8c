#pragma once
// The move section of the item card: "Переместить" between a left and a right arrow. Each arrow
// moves the item one place in its quick panel or belt at once; the order is stored on the server
// when the section closes. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;
class GUISpriteButton;

class GUIMoveItem : public GUIFrame {
public:
    static constexpr int kLeftId = -80;
    static constexpr int kRightId = -81;

    explicit GUIMoveItem(int width);
    ~GUIMoveItem() override;

    /// Rebuilds the row for the template in the list of the place.
    void setup(int itemTplId, const std::string& place);

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getItemTplId() const { return m_itemTplId; }
    const std::string& getPlace() const { return m_place; }
    bool isOrderChanged() const { return m_orderChanged; }
    const std::shared_ptr<GUISpriteButton>& getLeftButton() const { return m_leftButton; }
    const std::shared_ptr<GUISpriteButton>& getRightButton() const { return m_rightButton; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    int m_itemTplId = 0;
    std::string m_place;
    bool m_orderChanged = false;
    std::shared_ptr<GUISpriteButton> m_leftButton;
    std::shared_ptr<GUISpriteButton> m_rightButton;
    std::shared_ptr<GUILabel> m_caption;
};
