#pragma once
// The kinds of the dragon choice: one GUIDragonItem per element ("dmgType") with the female and the
// male avatar of its first-rank templates and the kind's title, two items to a row. A task hint
// walks over the avatars every half second (female, male, the next item's female, from the last
// row back to the first) until the player picks a kind. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/BotTpl.h"

class GUIDragonAvatar;
class GUILabel;
class Tileset;

class GUIDragonItem : public GUIFrame {
public:
    static constexpr int kGenderMale = 1;
    static constexpr int kGenderFemale = 2;
    static constexpr int kItemEventId = -112;

    /// templates: gender -> the kind's template of that gender; events go to target with -112.
    GUIDragonItem(const std::map<int, const BotTpl*>& templates, int width, GUIWidget* target);
    ~GUIDragonItem() override;

    void setSelected(bool on) override;
    void setPressed(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Selects the avatar of that template (the other one off); false when the item has none.
    bool selectTemplate(int botTplId);
    const std::shared_ptr<GUIDragonAvatar>& getFemale() const { return m_female; }
    const std::shared_ptr<GUIDragonAvatar>& getMale() const { return m_male; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    /// The background tiles; null when the GUI atlas is not loaded.
    const std::shared_ptr<Tileset>& getBackground() const { return m_background; }

private:
    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<GUIDragonAvatar> m_female;
    std::shared_ptr<GUIDragonAvatar> m_male;
    std::shared_ptr<GUILabel> m_caption;
};

class GUIDragonsList : public GUIFrame {
public:
    /// The kinds of the dragon group at the rank's level; every item targets owner.
    GUIDragonsList(int rankLevel, int width, GUIWidget* owner);
    ~GUIDragonsList() override;

    /// The template of the first selected avatar (rows, items, male before female); 0 for none.
    int getSelectedBotTplId() const;
    /// Ends the hint for good, then selects in every row the item of that kind (0: none).
    void selectByTag(int kind);
    /// In the item at (row, column): the male avatar selected exactly when male, the female
    /// exactly when not.
    void highlight(int row, int column, bool male);
    /// One step of the hint walk.
    void stepHint();
    void update(float dt) override;

    void setHintRunning(bool running);
    bool isHintRunning() const { return m_hintRunning; }
    bool isHintAllowed() const { return m_hintAllowed; }
    int getHintRow() const { return m_hintRow; }
    int getHintColumn() const { return m_hintColumn; }
    const std::vector<std::vector<std::shared_ptr<GUIDragonItem>>>& getRows() const { return m_rows; }

private:
    std::vector<std::vector<std::shared_ptr<GUIDragonItem>>> m_rows;
    bool m_hintAllowed = true;
    bool m_hintRunning = false;
    float m_hintTimer = 0.5f;
    int m_hintRow = 0;
    int m_hintColumn = 0;
};
