#pragma once
// The rules of version-1 mini-game content ("version1.MiniGameUnit_v1"): named objects over the
// movie's clips (labels, frames, visibility, click sensors, the return to the initial label
// after an animation), named actions with their functions, setters, follow-up actions, random
// choices, conditions, operands and arithmetic, and the states whose targets end the game in a
// win or a defeat with the result alert (exit, replay). Nothing is sent to the server: the only
// effect outside the game is the exit after a win, which runs the location action the game's
// client data names. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <boost/optional.hpp>

#include "modules/service/minigames/MiniGameController.h"

class MiniGameControllerV1 : public MiniGameController {
public:
    /// Actions run from inside actions, handlers and state changes nest at most this deep.
    static constexpr int kMaxActionDepth = 32;

    MiniGameControllerV1(GUIMiniGameWindow* window, cocos2d::CCNode* contentNode);

    // The content's calls and the rules (slot order of the base).
    /// Result texts, buttons and the result delay.
    void setGlobal(const MiniGameCall& call) override;
    /// A list of candidates under a name (a call with fewer than two arguments registers nothing).
    void randomizer(const MiniGameCall& call) override;
    /// A named object at its initial label, with its end-of-animation settings.
    void setObject(const MiniGameCall& call) override;
    /// Runs the action of that name with the context.
    void runAction(const std::string& context, const std::string& name) override;
    bool checkWin() override;
    bool checkDefeat() override;
    /// The state gets the value: targets, handlers, then win or defeat. Nothing once the game is over.
    void setState(const std::string& name, const MiniGameValue& value) override;
    /// A copy of the state's value; the empty value when there is none.
    MiniGameValue getState(const std::string& name) override;
    std::string getUnitClassName() override;
    /// The object of that name, made on first use; empty for "_root" and for a name the movie has
    /// no symbol for (nothing is stored then).
    std::shared_ptr<MiniGameVisualObject> findObject(const std::string& name) override;
    /// After an init object's animation: back to its initial label, then its "onInit" blocks.
    void onObjectStateChange(const std::shared_ptr<MiniGameVisualObject>& object) override;
    void reset() override;

    // The clips.
    /// Stops the object's clip at a label (refreshing the object) or at a 1-based frame.
    void gotoAndStop(const std::shared_ptr<MiniGameVisualObject>& object, const MiniGameValue& where);
    /// The next frame, from the last back to the first.
    void nextFrame(const std::shared_ptr<MiniGameVisualObject>& object);
    /// "visible" and "enabled", bools only.
    void applySetter(const std::string& name, const MiniGameValue& value,
                     const std::shared_ptr<MiniGameVisualObject>& object);

    // The actions.
    void runFunc(const std::string& funcName, const MiniGameValueMap& definition, const std::string& context,
                 const std::shared_ptr<MiniGameVisualObject>& object);
    void runSetter(const std::string& setterName, const MiniGameValueMap& definition, const std::string& context,
                   const std::shared_ptr<MiniGameVisualObject>& object);
    MiniGameValue callObjectFunction(const std::string& funcName, const MiniGameValue& first,
                                     const MiniGameValue& second, const std::shared_ptr<MiniGameVisualObject>& object);
    /// The block's "actions" with the object's name as context.
    void runObjectBlock(const MiniGameValueMap& definition, const std::shared_ptr<MiniGameVisualObject>& object,
                        const std::string& blockName);
    /// One candidate of the named list, drawn uniformly; "" without a list, for an empty one
    /// (nothing drawn) and for a candidate that is no string.
    std::string pickRandom(const std::string& name);
    void applyRandomCfg(const MiniGameValueMap& configuration, const std::string& picked);
    bool tryRandomOutcome(const MiniGameValueMap& configuration, const std::string& picked, const std::string& key);
    void runIfBlock(const std::string& context, const MiniGameValueMap& ifBlock, const MiniGameValueMap& thenBlock,
                    const MiniGameValueMap* elseBlock);
    std::vector<double> evalOperands(const MiniGameValueList& operands);
    /// The named arithmetic's result; 0 without it.
    double calcArithmetic(const std::string& name);
    /// Missing numbers read as 0; an unknown operation gives 0.
    static double calcOperation(const std::string& operation, const std::vector<double>& numbers);

    // Values.
    /// Bools by value, numbers as numbers (an int equals the same double), strings by bytes;
    /// lists, objects and mixed kinds never equal.
    static bool valuesEqual(const MiniGameValue& a, const MiniGameValue& b);
    /// false before true, numbers, strings by bytes; any other pair false.
    static bool valueLess(const MiniGameValue& a, const MiniGameValue& b);
    /// "0"/"1", decimal ints, doubles to 17 significant digits ("." always), strings as they are,
    /// "" for lists and objects.
    static std::string valueToString(const MiniGameValue& value);
    static boost::optional<std::string> getMapString(const MiniGameValueMap& map, const std::string& key);
    static boost::optional<std::string> getObjectString(const MiniGameValue* value, const std::string& key);
    static boost::optional<MiniGameValueMap> getMapObject(const MiniGameValueMap& map, const std::string& key);

    // The end of the game.
    /// Runs the state's "onTarget" handler when it was reached, then the any-state handler.
    void onStateChanged(const std::string& name);
    void showWin();
    void showDefeat();
    /// The alert at once, or after the result delay of server time.
    void showResult(bool won, const std::string& text);
    void showResultAlert(bool won, const std::string& text);

    bool isGameOver() const { return m_gameOver; }

protected:
    /// Exit: after a win the location action of the captured link, then the window closes.
    static void exitButtonCallback(const std::weak_ptr<MiniGameController>& controller, int winAreaLink, bool won);
    /// Replay: the same content from the start.
    static void replayButtonCallback(const std::weak_ptr<MiniGameController>& controller);
    static void resultAlertCallback(const std::weak_ptr<MiniGameController>& controller, bool won,
                                    const std::string& text);

    bool m_gameOver = false;

private:
    int m_actionDepth = 0;
    bool m_depthReported = false;
};
