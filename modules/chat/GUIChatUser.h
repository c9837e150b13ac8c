#pragma once
// The one-line view of a player that every list of players reuses: the nick in the colour of its
// faction or relation, the clan emblem, the status icons, level and class, and optionally a
// picture, an information button, a capture-the-flag flag and the attack or assault button. The
// line keeps its own copy of the player's public record and rebuilds every child from it.
//
// Modes: 0 a fixed-width list row with backgrounds and selection; 1 and 2 an auto-sized line
// (2 with icons at 0.6 scale); 3 a fixed-width row whose nick is the click target. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "records/UserRecords.h"

class GUIChatUsersList;
class GUILazySprite;
class GUISpriteButton;
class GUISprite;
class Tileset;

class GUIChatUser : public GUIFrame {
public:
    static constexpr PropertyBag::Field kNickField = 2;

    GUIChatUser();
    ~GUIChatUser() override;

    /// The nick's colour outside the hidden interface: white in the gradient font; the own
    /// player's (0, 56, 0); the user's readable "chatColor"; else by faction.
    static cocos2d::ccColor3B nickColour(const BaseUser& user, const std::string& fontPath);

    /// A line for the user; a non-zero fixedWidth keeps modes 1 and 2 at the given width.
    static std::shared_ptr<GUIChatUser> create(const BaseUser& user, int mode, const std::string& fontPath,
                                               int width, int fixedWidth);
    /// The same on an existing line.
    static void setup(GUIChatUser& line, const BaseUser& user, int mode, const std::string& fontPath, int width,
                      bool fixedWidth);

    /// Rebuilds the line from the record; keepStatus keeps the colour, injured flag,
    /// punishments, leader flag and class of the record shown so far.
    void setUser(const BaseUser& user, bool keepStatus);
    void setList(GUIChatUsersList* list) { m_list = list; }
    /// The selected look (0 plain, 1 selected); equal to the current one without force does
    /// nothing. Only mode 0 shows it.
    void setHighlight(int index, bool force);
    void setOnline(bool online);
    /// The picture of the list (a role icon); a second call while one is shown does nothing.
    void setImage(const std::string& path);
    void setShowInfoIcon(bool show);
    /// The assault button with the relation text of the list (modes 0 and 3).
    void showWarMarker(const std::string& tag);
    void hideWarMarker();
    /// The attack button (modes 0 and 3).
    void showAttackButton();
    void hideAttackButton();
    void setNickMaxWidth(int width);
    void fitNick(int width);
    void clampNick(int width);
    void relayout();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Runs the assault decision for the target's public record (after the matching 215).
    void decideAssault(const BaseUser& target);

    const BaseUser& getUser() const { return m_user; }
    GUIChatUsersList* getList() const { return m_list; }
    int getHighlight() const { return m_selected; }
    int getMode() const { return m_mode; }
    bool isFixedWidth() const { return m_fixedWidth; }
    bool isShowInfoIcon() const { return m_infoButton != nullptr; }
    bool isAttackWanted() const { return m_attackWanted; }
    const std::string& getPicturePath() const { return m_picturePath; }
    const std::string& getAssaultTag() const { return m_assaultTag; }
    int getPendingRequest() const { return m_pendingRequest; }
    const std::shared_ptr<GUILabel>& getNickLabel() const { return m_nickLabel; }
    const std::shared_ptr<GUILabel>& getLevelLabel() const { return m_levelLabel; }
    const std::shared_ptr<GUILabel>& getClassLabel() const { return m_classLabel; }
    const std::shared_ptr<GUIFrame>& getMainPart() const { return m_main; }
    const std::shared_ptr<GUIFrame>& getButtonStrip() const { return m_strip; }
    const std::shared_ptr<GUIFrame>& getAttackButton() const { return m_attackButton; }
    const std::shared_ptr<GUIFrame>& getAssaultButton() const { return m_assaultButton; }
    const std::shared_ptr<GUIFrame>& getFlag() const { return m_flag; }
    const std::shared_ptr<GUISpriteButton>& getInfoButton() const { return m_infoButton; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    /// The status icons by name: "emblem", "mentor", "prison", "poverty", "gag", "leader",
    /// "injured", "rank", "rank2"; empty when not shown.
    std::shared_ptr<GUIWidget> getIcon(const std::string& name) const;

private:
    float iconScale() const { return m_mode == 2 || m_mode == 3 ? 0.6f : 1.f; }
    bool dimsOffline() const { return m_mode == 0 || m_mode == 3; }
    void dropChildren();
    std::shared_ptr<GUILazySprite> makeIcon(const std::string& path, bool scaled);
    std::shared_ptr<GUIFrame> makeStripButton(const std::string& image);
    void addToStrip(const std::shared_ptr<GUIFrame>& button);
    void removeFromStrip(const std::shared_ptr<GUIFrame>& button);
    void fitMainToStrip();
    void addFlag();
    void onMainClicked();
    void onNickClicked();
    void sendAttack(const BaseUser& target, const PropertyBag* assaultTpl, const std::string& fightId);

    BaseUser m_user;
    GUIChatUsersList* m_list = nullptr;
    std::vector<std::shared_ptr<Tileset>> m_backgrounds;
    int m_selected = -1;
    std::shared_ptr<GUIFrame> m_main;
    std::shared_ptr<GUILazySprite> m_emblem, m_mentor, m_prison, m_poverty, m_gag, m_leader, m_injured, m_rank,
        m_rank2;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUISpriteButton> m_infoButton;
    std::shared_ptr<GUILabel> m_levelLabel;
    std::shared_ptr<GUIFrame> m_left, m_right;
    std::shared_ptr<GUILabel> m_classLabel;
    std::shared_ptr<GUIFrame> m_strip;
    std::shared_ptr<GUIFrame> m_assaultButton, m_attackButton, m_flag;
    int m_level = 0;
    int m_mode = 0;
    std::shared_ptr<GUILabel> m_nickLabel;
    int m_width = 0;
    int m_pendingRequest = 0;
    int m_maxWidth = 0;
    std::string m_font;
    std::string m_picturePath;
    std::string m_assaultTag;
    bool m_attackWanted = false;
    bool m_fixedWidth = false;
    bool m_listening215 = false;
};
