#pragma once
// The buffs list: a window that lists the effects acting on one character. The header names the
// character ("На персонажа" and the character's user line); below it a scrolling list holds one
// row per effect (icon cell, title, time or rounds left, description) and, while the shackles
// are enabled, the rows of a punished player's shackles, whose icons open the prison window.
// Outside a fight it shows the player's buffs and follows their changes (bus 154); in a fight it
// shows a fighter's effects, follows the fighter's effects list and rebuilds on fight-model
// event 52, one row per item template. It keeps its window call-log lines. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "modules/buffs/GUIBuffData.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/UserRecords.h"

class GUIBuffCell;
class GUIChatUser;
class GUICustomRichTextView;
class GUILabel;
class GUIListPanel;
class GUISpriteButton;

/// The text part of one row: the template's title, the time or rounds left, the description.
class GUIBuffDescription : public GUIFrame {
public:
    GUIBuffDescription(const GUIBuffData& data, int width);
    ~GUIBuffDescription() override;
    static std::shared_ptr<GUIBuffDescription> create(const GUIBuffData& data, int width);

    void init() override;
    /// Refreshes once more than a second has gathered.
    void update(float dt) override;
    /// Writes the time left, or the rounds left of the fighter carrying the effect while a
    /// fight is in progress; otherwise the label keeps its text.
    void refresh();

    void setData(const GUIBuffData& data) { m_data = data; }
    const GUIBuffData& getData() const { return m_data; }
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    /// Empty when the item template is unknown.
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUICustomRichTextView>& getDescriptionText() const { return m_text; }

private:
    int m_width;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUICustomRichTextView> m_text;
    GUIBuffData m_data;
    float m_elapsed = 0.f;
};

/// One effect row: a separator under the icon cell and the description. A tagged row carries
/// the item template id as its node tag, so that effects of one template share it.
class GUIBuffListRow : public GUIFrame {
public:
    GUIBuffListRow(const GUIBuffData& data, int width, bool tagged);
    ~GUIBuffListRow() override;
    static std::shared_ptr<GUIBuffListRow> create(const GUIBuffData& data, int width, bool tagged);

    void init() override;

    const std::shared_ptr<GUIBuffCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUIBuffDescription>& getDescription() const { return m_buffDescription; }
    bool isTagged() const { return m_tagged; }

private:
    GUIBuffData m_data;
    int m_rowWidth;
    std::shared_ptr<GUIBuffCell> m_cell;
    std::shared_ptr<GUIBuffDescription> m_buffDescription;
    bool m_tagged;
};

class GUIBuffsList : public MainScreen::RecordableFrame, public GUIEffectsListListener {
public:
    /// shacklesEnabled: whether the shackles rows are ever shown.
    explicit GUIBuffsList(bool shacklesEnabled);
    ~GUIBuffsList() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void onEffectAdded(const FightEffectVO* effect) override;
    void onEffectRemoved(const FightEffectVO* effect) override;
    void onEffectChanged(const FightEffectVO* effect) override;

    /// Fills the window with the effects by id and the shackles rows asked for (shown only
    /// while the shackles are enabled); the rows follow at the next update.
    void setBuffs(const std::map<int, GUIBuffData>& buffs, bool showDebtor, bool showPrisoner);

    /// Fills the window with the player's own buffs and shackles, as a change of them does.
    void setPlayersBuffs();

    /// The fighter whose record the user line shows in a fight (0: none).
    void setPersId(int persId) { m_persId = persId; }
    int getPersId() const { return m_persId; }
    bool getFlag() const { return m_shacklesEnabled; }

    const std::map<int, GUIBuffData>& getBuffs() const { return m_buffs; }
    const BaseUser& getUser() const { return m_user; }
    const std::shared_ptr<GUIChatUser>& getUserLine() const { return m_userLine; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUISpriteButton>& getDebtorIcon() const { return m_debtorIcon; }
    const std::shared_ptr<GUISpriteButton>& getPrisonIcon() const { return m_prisonIcon; }
    const std::shared_ptr<GUIEffectsList>& getEffectsList() const { return m_effectsList; }
    const std::shared_ptr<FightUserVO>& getShownFighter() const { return m_shownFighter; }
    bool isDragonBuffs() const { return m_dragonBuffs; }
    bool isInFightShown() const { return m_inFight; }
    bool isDirty() const { return m_dirty; }

private:
    /// The record the user line shows, made with the first effect (null when there is none).
    BaseUser makeUser(const GUIBuffData* first);
    void addShacklesRow(bool debtor);
    void listenToBuffs(bool on);
    void listenToFight(bool on);
    void dropEffectsList();
    std::weak_ptr<GUIEffectsListListener> listenerHandle();
    int innerWidth() const;

    std::shared_ptr<GUISpriteButton> m_debtorIcon;
    std::shared_ptr<GUISpriteButton> m_prisonIcon;
    bool m_shacklesEnabled;
    std::shared_ptr<GUIEffectsList> m_effectsList;
    std::shared_ptr<GUIChatUser> m_userLine;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<FightUserVO> m_shownFighter;
    BaseUser m_user;
    bool m_dragonBuffs = false;
    std::map<int, GUIBuffData> m_buffs;
    bool m_inFight = false;
    bool m_showDebtor = false;
    bool m_showPrisoner = false;
    bool m_dirty = false;
    int m_persId = 0;
    /// The scroll position of the open window before a refill cleared its list.
    std::optional<int> m_keptScroll;
};
