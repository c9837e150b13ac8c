#pragma once
// The class selection window ("selectclass"): one card per class of the static "trends" table,
// side by side in "order". A card previews the player's own figure dressed in the class's
// equipment, shows its logo, title, descriptions and magic schools, and buys the class's store
// offer with "Выбрать". Cards exist only while the window is open.

#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"
#include "data/LevelToVipBuffGroupRecords.h"

class BattleSprite;
class GUILazySprite;
class GUISimpleGear;
class GUIFrameButton;

class GUISelectClass : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUISelectClass();

    void onOpen() override;
    void onClose() override;
    /// One card per class, sorted stably by "order".
    void rebuild();

    const std::shared_ptr<GUIFrame>& getClassRow() const { return m_classRow; }

private:
    std::shared_ptr<GUIFrame> m_classRow;
};

class GUISelectClassItem : public GUIFrame {
public:
    GUISelectClassItem(const Trend& trend, int width, int height);
    ~GUISelectClassItem() override;

    void init() override;
    void update(float dt) override;
    /// The button's action: the class's offer bought through the purchase flow, then the window
    /// closed; nothing for a class without an offer.
    void onChoose();

    const Trend& getTrend() const { return m_trend; }
    const std::shared_ptr<BattleSprite>& getBody() const { return m_body; }
    const std::shared_ptr<GUISimpleGear>& getSpinner() const { return m_spinner; }
    const std::shared_ptr<GUIFrameButton>& getChooseButton() const { return m_chooseButton; }
    const std::shared_ptr<GUIFrame>& getSchoolRow() const { return m_schoolRow; }

    /// The body's worn items of a class: each "equipment" template with a record whose slot has
    /// a record, to that slot's mask.
    static std::map<int, int> equipmentItems(const Trend& trend);

protected:
    // The body as the card reads and drives it (tests replace these).
    virtual int bodyState() const;
    virtual bool bodyFinished() const;
    virtual void playBody(const std::string& action);

private:
    std::shared_ptr<GUIFrame> buildPicture(int innerWidth, int innerHeight);
    std::shared_ptr<GUIFrame> buildMagic(int innerWidth);

    Trend m_trend;
    std::shared_ptr<BattleSprite> m_body;
    std::shared_ptr<GUISimpleGear> m_spinner;
    std::shared_ptr<GUILazySprite> m_background;
    std::shared_ptr<GUIFrameButton> m_chooseButton;
    std::shared_ptr<GUIFrame> m_schoolRow;
};

/// One magic school of a card: its icon, name and, for the main school, "основная".
class GUITrendMagic : public GUIFrame {
public:
    GUITrendMagic(int dmgType, int width, bool main);
    void init() override;

    int getDmgType() const { return m_dmgType; }
    bool isMain() const { return m_main; }

private:
    int m_dmgType;
    bool m_main;
};
