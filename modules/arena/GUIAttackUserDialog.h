#pragma once
// The attack-player dialog ("Нападение"): asks the server for the usable assaults and shows one
// option per assault (the item's cell with "Напасть", or a buy button without the item); the
// choice goes out as "assault" on the target, or to the caller's callback when there is no target.
// For a target of another clan it offers the clan attack frame or says why there is none.

#include <functional>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/AmfContainers.h"
#include "records/AreaRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

class GUILabel;
class GUIClanAttackUserFrame;

namespace AttackOptions {
/// One option column for the assault template: the item's cell ("cellBig.png", source "attack")
/// over its control: none above the player's level, the attack button (event id: the
/// template's id) when the player holds the item, else the buy button.
std::shared_ptr<GUIFrame> build(const PropertyBag& assaultTpl, GUIWidget* target, int level);
/// The templates of the answer's assaults found by the look-up, by "order" then by id.
std::vector<const PropertyBag*> ordered(const AmfLongMap<Assault>& assaults,
                                        const std::function<const PropertyBag*(int)>& lookUp);
}  // namespace AttackOptions

class GUIAttackUserDialog : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIAttackUserDialog();
    ~GUIAttackUserDialog() override;

    /// Attacks are allowed in the player's location: its area template exists and its
    /// "noAssaults" (field 8) is not set.
    static bool isAssaultAllowedHere() {
        const Area* area = World::getInstance()->getUserVO()->getCurrentArea();
        return area && !area->m_fields.getBool(8);
    }

    /// Sets the dialog up for the target (or none) and the handler of the chosen assault id, and
    /// asks for the usable assaults; the answer opens the dialog.
    void setup(const std::shared_ptr<BaseUser>& target, std::function<void(int)> onChoice);
    const std::shared_ptr<BaseUser>& getTarget() const { return m_targetRecord; }
    const std::function<void(int)>& getChoiceHandler() const { return m_onChoice; }

    /// Rebuilds the open dialog's options (the main screen's bag and player events); a rebuild for
    /// the same target keeps its clan frame and that frame's answer.
    void refreshList();
    /// Builds the content from the last answer and the target.
    void rebuild();

    /// The nick of the target while the dialog is open, else empty.
    const std::string& getTargetNick() const;
    /// Why the player cannot attack the target's clan, in one sentence.
    static std::string buildClanRefusalText(const BaseUser& target);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- what the dialog shows (tests read it) ----
    const std::shared_ptr<GUIFrame>& getOptions() const { return m_options; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIFrame>& getClanHolder() const { return m_clanHolder; }
    const std::shared_ptr<GUIFrame>& getSeparatorHolder() const { return m_separatorHolder; }
    const std::shared_ptr<GUILabel>& getMessage() const { return m_message; }
    const std::shared_ptr<GUIClanAttackUserFrame>& getClanFrame() const { return m_clanFrame; }
    int getAssaultSeq() const { return m_assaultSeq; }

private:
    const std::string& nick() const;

    int m_assaultSeq = 0;
    BaseUser m_target;
    std::shared_ptr<BaseUser> m_targetRecord;
    std::shared_ptr<GUILabel> m_message;
    std::shared_ptr<GUIClanAttackUserFrame> m_clanFrame;
    std::shared_ptr<GUIFrame> m_clanHolder;
    std::shared_ptr<GUIFrame> m_separatorHolder;
    std::shared_ptr<GUIFrame> m_options;
    std::shared_ptr<GUIFrame> m_header;
    AmfLongMap<Assault> m_assaults;
    std::function<void(int)> m_onChoice;
    bool m_listening = false;
    /// The nick the clan frame was made for ("" none): a refresh for the same target keeps it.
    std::string m_clanFrameNick;
};

/// The clan attack frame of the dialog: the clan standards the server offers for the target,
/// each sending "clanAssault" and closing the dialog.
class GUIClanAttackUserFrame : public GUIFrame {
public:
    explicit GUIClanAttackUserFrame(const BaseUser& target);
    ~GUIClanAttackUserFrame() override;

    void rebuild();
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIFrame>& getOptions() const { return m_options; }
    int getClanAssaultSeq() const { return m_clanAssaultSeq; }

private:
    int m_clanAssaultSeq = 0;
    BaseUser m_target;
    std::shared_ptr<GUIFrame> m_options;
    std::shared_ptr<GUIFrame> m_header;
    AmfLongMap<Assault> m_assaults;
};
