#pragma once
// The dice game as the server describes it: the "diceInfo" records merged into one game record,
// the rolls (bus 391) queued per side and shown on the dice movie's six dice (1-3 the player's
// own, 4-6 everybody else's, 2.5 s a roll), the players' scores, the fund and the time left in
// the window's widgets; it opens the window once a started game's scene is built and closes it
// when the game is over. Nothing here decides a result: faces, scores, winners and prizes come
// from the server. Main thread only.

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/events/EventListener.h"
#include "core/utils/Countdown.h"
#include "effects/swf/TSWFLoader.h"
#include "protocol/events/NotificationEvents.h"
#include "records/UserRecords.h"

class DiceController;
class GUIDiceScoreFrame;
class GUIDiceWindow;
class TSWFDefinition;
class TSWFPlayer;

namespace cocos2d {
class CCNode;
}

/// One roll waiting to be shown; no player and no faces is the closing pause.
struct DiceRoll {
    std::list<int> faces;
    DicePlayer* player = nullptr;
};

/// The rolls of one side (the player's own, or everybody else's), shown one after the other.
class DiceTurnsController : public std::enable_shared_from_this<DiceTurnsController> {
public:
    static constexpr double kRollSeconds = 2.5;

    DiceTurnsController(DiceController* owner, bool mine);

    void push(std::list<int> faces, DicePlayer* player);
    void pushPause();
    /// Stops the roll timer (no roll-done follows) and empties the queue.
    void clear();
    /// Shows the first roll of the queue (it stays queued while shown) and starts the timer.
    void startNext();
    /// The first roll has been shown for its time.
    void onRollDone();

    bool isMine() const { return m_mine; }
    bool isEmpty() const { return m_rolls.empty(); }
    const std::deque<DiceRoll>& getRolls() const { return m_rolls; }
    Utils::Countdown& getTimer() { return m_timer; }

private:
    DiceController* m_owner;
    bool m_mine;
    Utils::Countdown m_timer;
    std::deque<DiceRoll> m_rolls;
};

class DiceController : public EventListener, public std::enable_shared_from_this<DiceController> {
public:
    static constexpr const char* kMoviePath = "modules/graphics/dice_graphics.swf";

    struct ScoreEntry {
        std::shared_ptr<GUIDiceScoreFrame> frame;
        DicePlayer* player = nullptr;
    };

    explicit DiceController(GUIDiceWindow* window);
    ~DiceController() override;

    /// Adds the stage to the window (the window calls it once its body exists).
    void attachStage();
    /// Merges a "diceInfo" record.
    void applyInfo(const std::shared_ptr<DiceInfo>& info);
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Forgets the game (also run by the window's close).
    void reset();

    void loadTemplate();
    void buildScene();
    void createObject(const std::string& name);
    DicePlayer* findPlayer(const std::string& nick);
    /// (slot, face) pairs shown on the side's dice; the side's other dice restart without a face.
    void showDice(const std::list<std::pair<int, int>>& pairs, bool mine);
    void updateTurnPanel(bool show);
    void addPlayer(DicePlayer& player);
    void updatePlayer(const DicePlayer& player);
    void onRollShown(DicePlayer* player);
    /// Posts the window's close request when there is a window.
    void closeWindow();
    /// Starts the score row's flash of the player.
    void flashPlayer(const DicePlayer* player);

    bool isFinished() const;
    bool queuesEmpty() const;
    const PropertyBag& getRecord() const { return m_info.m_fields; }
    const std::map<std::string, std::shared_ptr<TSWFPlayer>>& getObjects() const { return m_objects; }
    const std::shared_ptr<cocos2d::CCNode>& getStage() const { return m_stage; }
    const std::list<ScoreEntry>& getScores() const { return m_scores; }
    const std::shared_ptr<DiceTurnsController>& getOwnSide() const { return m_ownSide; }
    const std::shared_ptr<DiceTurnsController>& getOtherSide() const { return m_otherSide; }
    Utils::Countdown& getCountdown() { return m_countdown; }
    double getEndTime() const { return m_endTime; }
    int getMaxRoundScore() const { return m_maxRoundScore; }
    const std::shared_ptr<TSWFDefinition>& getMovie() const { return m_movie; }
    bool isListeningToFrames() const { return m_frames; }

private:
    AmfLongMap<DicePlayer>* players();
    boost::optional<double> started() const;
    int storedTplId() const;
    void listenToFrames(bool on);
    void startCountdown();
    /// Runs a call into the loader; a reset asked for meanwhile waits until it returns.
    bool runLoader(const std::function<bool()>& call);

    TSWFLoader m_loader;
    DiceInfo m_info;
    std::shared_ptr<TSWFDefinition> m_movie;
    GUIDiceWindow* m_window;
    std::map<std::string, std::shared_ptr<TSWFPlayer>> m_objects;
    std::shared_ptr<cocos2d::CCNode> m_stage;
    std::shared_ptr<DiceTurnsController> m_ownSide;
    std::shared_ptr<DiceTurnsController> m_otherSide;
    std::list<ScoreEntry> m_scores;
    double m_endTime = 0;
    Utils::Countdown m_countdown;
    int m_maxRoundScore = 0;
    bool m_frames = false;
    /// Set while loadTemplate asks the loader, so a movie ready inside the load builds once.
    bool m_loading = false;
    bool m_builtInLoad = false;
    bool m_inLoader = false;
    bool m_resetLoader = false;
};
