#pragma once
// The hidden-object game type: when the player has found nothing for a while, a ring animation
// from the shared mini-game graphics plays near an object still to be found. A find postpones
// the next hint, a miss does not; once every object is found no hint comes. Main thread only.

#include <list>
#include <memory>
#include <string>

#include "core/utils/Countdown.h"
#include "effects/swf/TSWFLoader.h"
#include "engine/base/CCGeometry.h"
#include "modules/service/minigames/GameTypeController.h"

class TSWFPlayer;

class HiddenController : public GameTypeController {
public:
    /// The shared graphics movie and its hint export.
    static constexpr const char* kGraphicsPath = "modules/graphics/minigames_graphics.swf";
    static constexpr const char* kHintSymbol = "hiddenHint";

    HiddenController(const std::shared_ptr<MiniGameController>& controller, int seconds);
    ~HiddenController() override;

    void update() override;
    void start() override;
    void onPlayerAction(const std::string& objectName) override;

    /// The names of the enabled, visible objects with click actions, "bg" left out, in name order.
    void collectHiddenObjects();
    /// The countdown ended: the hint near the first remaining object.
    void showHint();
    /// Moves the hint near the anchor (content-node pixels), kept inside the field.
    void placeHint(const cocos2d::CCPoint& anchor);
    void onHintFinished();
    void onGraphicsLoaded();

    int getHintSeconds() const { return m_hintSeconds; }
    const std::list<std::string>& getRemaining() const { return m_remaining; }
    const Utils::Countdown& getHintCountdown() const { return m_hintCountdown; }
    const std::shared_ptr<TSWFPlayer>& getHintClip() const { return m_hintClip; }

private:
    void restartCountdown();

    int m_hintSeconds = 0;
    std::list<std::string> m_remaining;
    Utils::Countdown m_hintCountdown;
    TSWFLoader m_graphicsLoader;
    std::shared_ptr<TSWFPlayer> m_hintClip;
    /// Cleared on destruction: callbacks held by the loader, countdown and clip see it.
    std::shared_ptr<HiddenController*> m_alive;
};
