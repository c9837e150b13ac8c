#pragma once
// The one way from the sea battle's rules to the battle scene: shots, damage numbers, notices,
// holes, shields, recommendation marks and the crew's controls, and the battle's sounds. Every
// operation does nothing without a scene and skips objects the scene lacks. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "records/AmfContainers.h"

class AreaSeaFight;
class AudioEffectsPlayer;

class SeaFightMediator {
public:
    using NoticeSink = std::function<void(const core::Amf& notice)>;
    using SoundSink = std::function<void(const std::string& code)>;

    /// The mediator, made with its own effects player on first use; it lives until exit.
    static SeaFightMediator* getInstance();
    virtual ~SeaFightMediator();

    /// The battle scene of the current location screen; empty without one.
    std::shared_ptr<AreaSeaFight> getScene() const;

    void playSound(const std::string& code);
    /// The gun (own when the team is the player's) plays "undershot_N" (part 0), "overflight_N"
    /// (part 4, N random 1..3) or "impact_<part>".
    void playShot(int team, int gun, int part);
    /// A damage number at one of the part's three damage points.
    void showDamage(int team, int part, int damage, bool colorize);
    /// Damage over time: a number over shield 2 of each damaged ship.
    void showDots(const AmfLongMap<int>& dots);
    void showShieldHit(int team, int part, bool destroyed);
    void setHole(int team, int hole, int state);
    void setHoles(int team, const AmfLongMap<int>& holes);
    void showHoles(const AmfLongMap<AmfLongMap<int>>& holes);
    void enableRepair(bool enabled);
    void enableTargets(bool enabled);
    void enableShieldButtons(bool enabled);
    void clearRecommendationMarks();
    void markRecommendedTarget(int part);
    void markRecommendedShield(int part);
    void clearShields();
    void showShields(const std::vector<int>& parts);
    void highlightGun(int gun);
    void enableTurnControl(bool enabled);
    void setShips(int ownShipTplId, int enemyShipTplId);

    /// A notice for the sea-fight layer (MainGUI::updateSeaFightProgress).
    void showNotice(const core::Amf& notice);
    /// The notice's place: (W x 0.5, s(240) + H x 0.5) of the main screen.
    static core::Amf centredNotice(const std::string& picture);
    /// The main screen's size, (0, 0) without one.
    static std::pair<float, float> screenSize();

    /// The clip of a hole state ("damp" .. "empty"), empty for any other state.
    static std::string holeClip(int state);

    /// Test seams: a scene used instead of the location screen's, and observers of notices and
    /// sounds (the notice still goes to the main screen, the sound to the player).
    void setScene(std::shared_ptr<AreaSeaFight> scene) { m_scene = std::move(scene); }
    void setNoticeSink(NoticeSink sink) { m_noticeSink = std::move(sink); }
    void setSoundSink(SoundSink sink) { m_soundSink = std::move(sink); }

private:
    SeaFightMediator();

    std::unique_ptr<AudioEffectsPlayer> m_player;
    std::shared_ptr<AreaSeaFight> m_scene;
    NoticeSink m_noticeSink;
    SoundSink m_soundSink;
};
