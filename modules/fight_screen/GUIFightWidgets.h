#pragma once
// The fight screen: the frame "fight" the main screen shows in its fight state. It holds the
// arena in a clipped frame at its centre, the two team columns at its sides, the fight controls
// between them, the observer cards above the controls and the popups over them. It starts and
// resets the fight, lays the arena out when it is built, loads the fighters' bodies through the
// fight's commands, eases the arena camera, plays the fight music, starts fight tutorials and
// blinks a low-health warning over the arena. The whole screen is made in init (create calls
// it), so that the scene's pairs can hold the screen. It keeps its window call-log lines (reset,
// the observed duel's avatars, opening and closing). Main thread only.

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "engine/audio/AudioEffectsPlayer.h"
#include "modules/main_screen/RecordableWindow.h"

namespace cocos2d {
class CCNode;
}
class Arena;
class FightUserVO;
class GUIFightControls;
class GUIFightPopups;
class GUIFightTeam;
class GUILazySprite;
class GUIObsAvatarsPad;
class Pairs;
class Tileset;

class GUIFightWidgets : public MainScreen::RecordableFrame {
public:
    GUIFightWidgets();
    ~GUIFightWidgets() override;

    static std::shared_ptr<GUIFightWidgets> create();
    /// Makes the children and follows the fight model and the bus.
    void init() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    bool isTutorialTarget() override;
    void startTaggedTutorial() override;
    const std::string& getTutorialTag() const override;
    void onOpen() override;
    void onClose() override;

    /// Made ready for the next fight: music stopped, arena, controls, cards and both duels
    /// cleared, the skeleton caches purged.
    void reset();
    /// The fighter of the observed duel shows in the observer card of its side.
    void showPairAvatar(int persId);
    /// The observer card of that fighter's side hides.
    void hidePairAvatar(int persId);

    void startFight();
    void onArenaLoaded(bool changeInFight);
    void placeCamera();

    const std::shared_ptr<GUIObsAvatarsPad>& getObsAvatarsPad() const { return m_obsAvatarsPad; }
    const std::shared_ptr<GUIFightControls>& getControls() const { return m_controls; }
    const std::shared_ptr<GUIFightTeam>& getMyTeam() const { return m_myTeam; }
    const std::shared_ptr<GUIFightTeam>& getOppTeam() const { return m_oppTeam; }
    const std::shared_ptr<GUIFightPopups>& getPopups() const { return m_popups; }
    const std::shared_ptr<GUIFrame>& getArenaFrame() const { return m_arenaFrame; }
    const std::shared_ptr<cocos2d::CCNode>& getArenaHolder() const { return m_arenaHolder; }
    const std::shared_ptr<Arena>& getArena() const { return m_arena; }
    const std::shared_ptr<Pairs>& getPairs() const { return m_pairs; }
    const std::shared_ptr<GUILazySprite>& getLowHpAlert() const { return m_lowHpAlert; }
    AudioEffectsPlayer& getSounds() { return m_sounds; }
    float getCameraOffset() const { return m_cameraOffset; }
    float getCameraTarget() const { return m_cameraTarget; }
    float getPairShift() const { return m_pairShift; }
    float getMusicDelay() const { return m_musicDelay; }
    float getMusicClock() const { return m_musicClock; }
    bool isRestartPending() const { return m_restartPending; }
    bool isTutorialReady() const { return m_tutorialReady; }

private:
    void loadMyCharacter();
    void loadMyOpponent();
    void loadObservedPair();
    void clearObservedPair();
    void reloadFighter(const std::shared_ptr<FightUserVO>& fighter, const core::Amf& flags);
    void onFighterChanged(const core::Amf& params);
    void onResurrect(const core::Amf& amf);
    void onViewChange(const core::Amf& amf);
    void reloadArenaIfAreaChanged();
    void onFightFinished();
    void updateMusic(float dt);
    void updateLowHpAlert(float dt);
    void setLowHpAlertVisible(bool show);
    void fileLoadChar(const std::shared_ptr<FightUserVO>& fighter, const std::shared_ptr<class Char>& node,
                      const core::Amf* flags);
    void listenToMyFighter(bool on);
    std::string stepText() const;
    int bottomHeights() const;

    std::shared_ptr<GUIObsAvatarsPad> m_obsAvatarsPad;
    std::shared_ptr<GUIFightControls> m_controls;
    std::shared_ptr<GUIFightTeam> m_myTeam;
    std::shared_ptr<GUIFightTeam> m_oppTeam;
    std::shared_ptr<GUIFightPopups> m_popups;
    bool m_restartPending = false;
    std::shared_ptr<cocos2d::CCNode> m_arenaHolder;
    std::shared_ptr<GUIFrame> m_arenaFrame;
    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<Arena> m_arena;
    std::shared_ptr<Pairs> m_pairs;
    std::shared_ptr<GUILazySprite> m_lowHpAlert;
    float m_alertClock = 0.f;
    float m_cameraOffset = 0.f;
    float m_cameraTarget = 0.f;
    float m_pairShift = 0.f;
    float m_musicClock = 0.f;
    float m_musicDelay = 0.f;
    AudioEffectsPlayer m_sounds;
    bool m_tutorialReady = false;
    std::string m_tutorialStep;
    // The fighter whose death (34) the screen follows.
    std::weak_ptr<FightUserVO> m_listenedFighter;
    bool m_built = false;
};
