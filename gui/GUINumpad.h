#pragma once
// The on-screen number pad and its keyboard receiver. The main screen owns one pad and shows it
// next to the widget that asked for an amount; the pad answers only over the bus: event 367
// {"name", "value"} on confirmation and 368 {"name"} whenever it closes or a newer request
// takes it over. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "gui/GUIFrame.h"

class GUIInputNumber;
class GUILabel;
class GUILazySprite;

/// Key codes of the pad; digits are 0 to 9.
enum NumpadKey : int {
    kNumpadClose = -1,
    kNumpadConfirm = -2,
    kNumpadDelete = -3,
};

/// Hands typed keys to the pad as event 341 {"code"}: digits, Enter confirms, Backspace deletes.
class GUINumpadIMEDelegate : public cocos2d::CCIMEDelegate, public EventDispatcher {
public:
    static constexpr int kKeyEvent = 341;

    GUINumpadIMEDelegate() = default;
    ~GUINumpadIMEDelegate() override;

    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    /// Only the first character counts. The log record carries the text's length, never the text.
    void insertText(const char* text, int length) override;
    void deleteBackward() override;

private:
    void sendKey(int code);
};

class GUINumpad : public GUIFrame {
public:
    static constexpr int kMaxAmount = 1000000;

    GUINumpad();
    ~GUINumpad() override;

    static std::shared_ptr<GUINumpad> create();

    /// Prepares the pad for a new request; the previous request hears 368 at once.
    void setup(const std::string& title, const std::string& iconPath, int value, int maximum,
               const std::string& requestName);
    void pressKey(int code);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getValue() const { return m_value; }
    int getMaxValue() const { return m_maxValue; }
    bool isFresh() const { return m_fresh; }
    const std::string& getRequestName() const { return m_requestName; }
    std::shared_ptr<GUIInputNumber> getField() const { return m_field; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }
    std::shared_ptr<GUILazySprite> getIcon() const { return m_icon; }
    GUINumpadIMEDelegate* getIMEDelegate() const { return m_imeDelegate; }

private:
    void setFieldOpacity(std::uint8_t opacity);
    /// The question wrapped to the pad's inner width above the field; the pad grows to hold it.
    void placeTitle(const std::string& title);

    int m_value = 0;
    int m_maxValue = 0;
    bool m_fresh = false;
    std::shared_ptr<GUIInputNumber> m_field;
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUILabel> m_title;
    /// The bottom of the question: above the field.
    int m_titleBottom = 0;
    std::string m_requestName;
    GUINumpadIMEDelegate* m_imeDelegate = nullptr;
};
