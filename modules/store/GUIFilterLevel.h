#pragma once
// A level range: two framed number fields joined by a dash and the button "Все уровни". A click
// on a field opens the main screen's number pad for it, the mouse wheel steps it by one; every
// change tells the widget to notify (when given) with -165 / 310. A hidden field keeps its text
// but reads as 0: a new filter, or one reset without its values, means any level. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"

class GUIAuctionButton;
class GUISprite;

class GUIFilterLevel : public GUIFrame {
public:
    /// The number pad request of the fields.
    static constexpr const char* kNumpadName = "filterLevel";
    /// The change notification sent to the widget to notify.
    static constexpr int kChangedId = -165;

    /// target: the widget told of every change; may be null.
    explicit GUIFilterLevel(GUIWidget* target);
    ~GUIFilterLevel() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// 0 when the field is missing or hidden, else its text through atoi.
    int getMinLevel() const;
    int getMaxLevel() const;
    /// The field shows the level in decimal; the other field is not touched. No notification.
    void setMinLevel(int level);
    void setMaxLevel(int level);
    /// Lower "0", upper "levelCap", both shown or both hidden; ends a pad input in progress.
    /// No notification.
    void reset(bool showValues);
    /// The caption above the fields, made on first use (the filter grows by its height).
    void setCaption(const std::string& text);

    const std::shared_ptr<GUIInputNumber>& getLowerField() const { return m_lowerField; }
    const std::shared_ptr<GUIInputNumber>& getUpperField() const { return m_upperField; }
    /// The field whose number pad was opened last; empty before the first.
    const std::shared_ptr<GUIInputNumber>& getEditedField() const { return m_editedField; }
    const std::shared_ptr<GUIAuctionButton>& getAllLevelsButton() const { return m_allLevelsButton; }
    const std::shared_ptr<GUISprite>& getDash() const { return m_dash; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    /// True while the filter hears the pad's 367 and 368.
    bool isListening() const;

private:
    void showLevel(const std::shared_ptr<GUIInputNumber>& field, int level);
    void showBoth();
    void notifyChanged();
    void startListening();
    void stopListening();

    std::shared_ptr<GUIFrame> m_row;
    std::shared_ptr<GUIInputNumber> m_lowerField;
    std::shared_ptr<GUIInputNumber> m_upperField;
    std::shared_ptr<GUIInputNumber> m_editedField;
    std::shared_ptr<GUIAuctionButton> m_allLevelsButton;
    std::shared_ptr<GUISprite> m_dash;
    std::shared_ptr<GUILabel> m_caption;
    GUIWidget* m_notify;
};
