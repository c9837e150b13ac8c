#pragma once
// The engine of one mini-game: given the loaded content movie and the record's client data it
// reads the content constructor's calls back from the kit's record (the content is never run),
// sorts their definitions into tables by call name, wraps every clip under the content prefix in
// a visual object, resolves the text parameters and starts the optional game type. At run time
// it routes clicks to the clicked object's actions, ticks the clips and resets. What the
// definitions mean is the business of the version's subclass. Always owned by a shared pointer.
// Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "core/utils/Countdown.h"
#include "engine/base/CCGeometry.h"
#include "modules/service/minigames/GameTypeController.h"
#include "modules/service/minigames/MiniGameCall.h"
#include "modules/service/minigames/MiniGameValue.h"
#include "modules/service/minigames/MiniGameVisualObject.h"

class GUIMiniGameWindow;
class TSWFDefinition;

namespace cocos2d {
class CCNode;
}

/// The symbols of mini-game content: this prefix with the unit's class name, a dot and the name.
constexpr const char* kMiniGameContentPrefix = "quillmoor.minigames.content.%s";

class MiniGameController : public std::enable_shared_from_this<MiniGameController> {
public:
    struct Text {
        std::string textId;
        std::string text;
    };
    struct StateEntry {
        /// In the calls' trees; setState writes its "value".
        MiniGameValueMap* definition = nullptr;
        bool reached = false;
    };
    /// Definitions by name; they point into the argument trees of the calls.
    using DefinitionTable = std::map<std::string, const MiniGameValueMap*>;

    MiniGameController() = default;
    virtual ~MiniGameController() = default;
    MiniGameController(const MiniGameController&) = delete;
    MiniGameController& operator=(const MiniGameController&) = delete;

    // The content's calls and the rules, in slot order.
    virtual void setGlobal(const MiniGameCall& call) = 0;
    /// The state's definition under its name, not reached (an earlier entry is replaced).
    virtual void addState(const MiniGameCall& call);
    virtual void randomizer(const MiniGameCall& call) = 0;
    virtual void randomCfg(const MiniGameCall& call);
    virtual void addAction(const MiniGameCall& call);
    virtual void onInit(const MiniGameCall& call);
    virtual void setObject(const MiniGameCall& call) = 0;
    /// The name and definition passed on to addClickSensor, whatever they are.
    virtual void regClick(const MiniGameCall& call);
    /// Finds (or makes) the object, gives it its click sensor when the movie has the marker of its
    /// current label, and sets its click actions when the definition has "actions".
    virtual void addClickSensor(const std::string& name, const MiniGameValueMap* definition);
    /// runAction with the first argument as context and the second as the action ("" when missing).
    virtual void doAction(const MiniGameCall& call);
    virtual void runAction(const std::string& context, const std::string& action) = 0;
    virtual bool checkWin() = 0;
    virtual bool checkDefeat() = 0;
    virtual void setState(const std::string& name, const MiniGameValue& value) = 0;
    virtual MiniGameValue getState(const std::string& name) = 0;
    /// With exactly one argument: its map becomes the handler (null when it is no object).
    virtual void onAnyStateChange(const MiniGameCall& call);
    virtual std::string getUnitClassName() = 0;
    virtual std::shared_ptr<MiniGameVisualObject> findObject(const std::string& name) = 0;
    virtual void onObjectStateChange(const std::shared_ptr<MiniGameVisualObject>& object) = 0;
    /// Back to the empty state: no clips, no tables, no calls, no game type, no result pending.
    virtual void reset();

    /// Starts a game on the loaded movie.
    void parseContent(const std::shared_ptr<TSWFDefinition>& movie, const std::string& clientData,
                      const cocos2d::CCSize& contentSize);
    /// The same game again from the start.
    void restart();
    /// The per-frame tick (the frame time is not used: clips step by a constant).
    void update(float dt);
    /// A click at a point of the content node (pixels).
    void onClick(const cocos2d::CCPoint& point);
    /// A new object for the content symbol of that name, its clip on the content node; empty when
    /// the movie has no such symbol. Not stored.
    std::shared_ptr<MiniGameVisualObject> createObject(const std::string& name);
    std::string getContentPrefix();
    /// The value given for the key in the client data ("key:value" items), or "" (always for an
    /// empty key, which names no parameter).
    static std::string getContentParameter(const std::string& clientData, const std::string& key);
    /// The first argument's string (kind String) and the second argument's map.
    static std::pair<std::string, const MiniGameValueMap*> readNamedDefinition(const MiniGameCall& call);
    /// Stores the definition under its name when both are there.
    static void registerDefinition(const MiniGameCall& call, DefinitionTable& table);
    /// runAction for each String element, in list order.
    void runActions(const std::string& context, const MiniGameValueList& actions);
    /// The format filled with the strings; the format itself on a format error.
    static std::string formatString(const std::string& format, const std::string& a);
    static std::string formatString(const std::string& format, const std::string& a, const std::string& b);
    static std::string formatString(const std::string& format, const std::string& a, const std::string& b,
                                    const std::string& c);

    // The content reader.
    /// Appends the calls of the movie's recorded constructor.
    void readCalls();
    /// The calls of a recorded list, appended in source order; the list is not changed.
    static void readCalls(const AbcOperandList& recorded, std::list<MiniGameCall>& calls);
    /// One call from the instructions [first, last] of a segment.
    static MiniGameCall readCall(const MiniGameCode& code, std::ptrdiff_t first, std::ptrdiff_t last);
    /// One literal read backwards at the position (moved past what was read); true when it was
    /// recognised and the target set.
    static bool readValue(MiniGameReadPosition& position, MiniGameValue& target, int depth = 1);
    static bool readArrayItems(MiniGameReadPosition& position, int count, MiniGameValueList& target, int depth);
    static bool readObjectPairs(MiniGameReadPosition& position, int count, MiniGameValueMap& target, int depth);

    cocos2d::CCNode* getContentNode() const { return m_contentNode; }
    GUIMiniGameWindow* getWindow() const { return m_window; }
    const std::shared_ptr<TSWFDefinition>& getMovie() const { return m_movie; }
    const cocos2d::CCSize& getContentSize() const { return m_contentSize; }
    const std::map<std::string, std::shared_ptr<MiniGameVisualObject>>& getObjects() const { return m_objects; }
    const std::map<std::string, MiniGameValueList>& getClickActions() const { return m_clickActions; }
    const std::shared_ptr<GameTypeController>& getGameType() const { return m_gameType; }

protected:
    std::list<MiniGameCall> m_calls;
    cocos2d::CCSize m_contentSize;
    std::string m_clientData;
    Utils::Countdown m_resultCountdown;
    cocos2d::CCNode* m_contentNode = nullptr;  // the window's; set by the subclass
    GUIMiniGameWindow* m_window = nullptr;     // the owner; set by the subclass
    std::shared_ptr<TSWFDefinition> m_movie;
    boost::optional<Text> m_exitButton;
    boost::optional<Text> m_replayButton;
    bool m_replayOnWin = false;
    bool m_replayOnDefeat = false;
    boost::optional<Text> m_winText;
    boost::optional<Text> m_defeatText;
    bool m_delayResult = true;
    int m_resultDelayMs = 0;
    int32_t m_hasHintTime = 0;
    std::map<std::string, StateEntry> m_states;
    DefinitionTable m_actionTable;
    DefinitionTable m_randomCfgTable;
    DefinitionTable m_initTable;
    DefinitionTable m_stateChangeTable;
    DefinitionTable m_operandTable;
    DefinitionTable m_arithmeticTable;
    std::map<std::string, MiniGameValueList> m_clickActions;
    std::map<std::string, MiniGameValueList> m_randomizerTable;
    std::map<std::string, std::shared_ptr<MiniGameVisualObject>> m_objects;
    const MiniGameValueMap* m_anyStateChangeHandler = nullptr;
    int m_winAreaLink = 0;
    std::shared_ptr<GameTypeController> m_gameType;
};
