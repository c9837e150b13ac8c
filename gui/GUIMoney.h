#pragma once
// In-game money split into gold, silver and bronze (or real money as a decimal), editable with the
// number pad or the wheel. In-game money is bronze units (1 gold = 100 silver = 10,000 bronze), real
// money hundredths. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUIInputNumber;
class GUILabel;
class GUISprite;

class GUIMoney : public GUIFrame {
public:
    GUIMoney(bool big, bool editable, std::function<void()> onChange, const RichTextStyle& style);
    ~GUIMoney() override;

    static std::shared_ptr<GUIMoney> create(bool big, bool editable, std::function<void()> onChange);
    /// Not editable; for the money markup of rich text.
    static std::shared_ptr<GUIMoney> createWithStyle(bool big, const RichTextStyle& style);

    void setMoney(int amount, bool hideZeroParts);
    void setReal(int cents);
    /// Writes an amount as 12.34.56 with one coin (after setMoney).
    void useDots();
    void setFieldsAutoSize(bool on);
    /// Draws the editable display's dark field frame behind the whole display, with room around
    /// the figures: their light colours then read on a light window or panel face too.
    void addPlate();
    int getMoney() const;
    int getReal() const;
    void setRealMax(int value) { m_realMax = value; }
    /// What the player owns: game money in bronze, real money in cents.
    struct Purse {
        int money = 0;
        int real = 0;
    };
    /// Limits the amount to what the player owns, read from `ownPurse` when a limit applies; an
    /// empty function: no such limit.
    void setLimitToOwn(std::function<Purse()> ownPurse) { m_ownPurse = std::move(ownPurse); }
    void setNumpadOffset(const cocos2d::CCPoint& offset) { m_numpadOffset = offset; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    std::shared_ptr<GUIInputNumber> getGoldField() const { return m_goldField; }
    std::shared_ptr<GUIInputNumber> getSilverField() const { return m_silverField; }
    std::shared_ptr<GUIInputNumber> getBronzeField() const { return m_bronzeField; }
    std::shared_ptr<GUIInputNumber> getRealField() const { return m_realField; }
    std::shared_ptr<GUISprite> getGoldCoinIcon() const { return m_goldCoinIcon; }
    std::shared_ptr<GUISprite> getSilverCoinIcon() const { return m_silverCoinIcon; }
    std::shared_ptr<GUISprite> getBronzeCoinIcon() const { return m_bronzeCoinIcon; }
    std::shared_ptr<GUISprite> getRealCoinIcon() const { return m_realCoinIcon; }
    std::shared_ptr<GUILabel> getGoldSpacer() const { return m_goldSpacer; }
    std::shared_ptr<GUILabel> getSilverSpacer() const { return m_silverSpacer; }
    bool isRealMode() const { return m_realMode; }

    /// setMoney always hides the bronze part.
    bool hideBronze = false;

    static const cocos2d::ccColor3B kRealColour;
    static const cocos2d::ccColor3B kGoldColour;
    static const cocos2d::ccColor3B kSilverColour;
    static const cocos2d::ccColor3B kBronzeColour;

private:
    /// The upper limit of the field (0: none).
    int limitOf(const GUIInputNumber* field) const;
    bool isOwnField(const GUIWidget* widget) const;
    void stopListening();
    std::shared_ptr<GUIInputNumber> makeField(const std::string& placeholder,
                                              const cocos2d::ccColor3B& colour, const std::string& font);

    std::shared_ptr<GUIInputNumber> m_bronzeField;
    std::shared_ptr<GUIInputNumber> m_silverField;
    std::shared_ptr<GUIInputNumber> m_goldField;
    std::shared_ptr<GUIInputNumber> m_realField;
    std::shared_ptr<GUIInputNumber> m_editedField;
    std::shared_ptr<GUISprite> m_bronzeCoinIcon;
    std::shared_ptr<GUISprite> m_silverCoinIcon;
    std::shared_ptr<GUISprite> m_goldCoinIcon;
    std::shared_ptr<GUISprite> m_realCoinIcon;
    std::shared_ptr<GUILabel> m_goldSpacer;
    std::shared_ptr<GUILabel> m_silverSpacer;
    bool m_realMode = false;
    [[maybe_unused]] bool m_big;
    bool m_editable;
    std::function<Purse()> m_ownPurse;
    int m_realMax = 0;
    cocos2d::CCPoint m_numpadOffset;
    std::function<void()> m_onChange;
};
