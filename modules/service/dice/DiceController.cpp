/*
 * Runs a dice game in its window: it merges the game's records, loads the movie with the dice and
 * plays the rolls one after another. applyInfo stores what a record brings and leads to
 * buildScene, which lays out the window and either opens it or forgets the game. Roll events go
 * into one of two queues, the player's own and everybody else's, and the frame step plays both
 * side by side. Queues and score rows hold pointers into the stored player map, so that map must
 * stay in place until they are cleared.
 */
#include "modules/service/dice/DiceController.h"

#include <algorithm>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "engine/nodes/CCNode.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/service/dice/GUIDiceScoreFrame.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "resources/DataUrls.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Fields of the game record ("diceInfo").
constexpr std::uint8_t kInfoId = 0;
constexpr std::uint8_t kInfoTplId = 1;
constexpr std::uint8_t kInfoStarted = 2;
constexpr std::uint8_t kInfoFinished = 3;
constexpr std::uint8_t kInfoFund = 4;
constexpr std::uint8_t kInfoPlayers = 5;
// Fields of the "diceTpls" records.
constexpr std::uint8_t kTplTitle = 1;
constexpr std::uint8_t kTplDuration = 2;
constexpr std::uint8_t kTplMaxRoundScore = 7;
// The nick of a player record.
constexpr std::uint8_t kPlayerNick = 2;

using Players = AmfLongMap<DicePlayer>;

constexpr int kScoreRowWidth = 380;
constexpr int kPanelInset = 40;
// The player's own dice are d1 to d3 and the others' d4 to d6. buildScene creates six dice, so
// that count must stay twice this one.
constexpr int kDicePerSide = 3;

// Gives null when the field is missing, holds another type or holds an empty optional, so a
// non-null result can be dereferenced twice. A stored 0 is still a value: callers that treat 0 as
// "not set" must compare it themselves. The pointer leads into the bag and lasts only while the
// field does.
template <class T>
const boost::optional<T>* optionalField(const PropertyBag& bag, std::uint8_t field) {
    const auto it = bag.find(field);
    if (it == bag.end()) return nullptr;
    const auto* value = it->second.template target<boost::optional<T>>();
    return value && *value ? value : nullptr;
}

const std::string& nickOf(const DicePlayer& player) {
    return player.m_fields.getString(kPlayerNick);
}

// Empty when there is no world or no user yet.
std::string ownNick() {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? user->getNick() : std::string();
}

// Id 0 means no template: it is what reset stores and what storedTplId gives for a missing field.
const DiceTpl* findTemplate(int id) {
    World* world = World::getInstance();
    return world && id != 0 ? world->getDiceTpl(id) : nullptr;
}

gameswf::sprite_instance* rootSprite(const std::shared_ptr<TSWFAnimation>& animation) {
    gameswf::character* root = animation ? animation->getCharacter() : nullptr;
    return root ? root->cast_to_sprite() : nullptr;
}

}  // namespace

// ---- DiceTurnsController ------------------------------------------------------------------------

DiceTurnsController::DiceTurnsController(DiceController* owner, bool mine) : m_owner(owner), m_mine(mine) {}

// Only queues the roll; the frame step starts it once the side's timer is idle. The player must be
// the stored record, not a copy, because it is used when the roll is shown and compared by address
// with the score rows.
void DiceTurnsController::push(std::list<int> faces, DicePlayer* player) {
    m_rolls.push_back(DiceRoll{std::move(faces), player});
}

// An entry without a player shows no dice but takes the same time as a roll, which keeps the
// window up for a moment after the last one.
void DiceTurnsController::pushPause() {
    m_rolls.push_back(DiceRoll{});
}

// The handler is dropped along with the timer, so no finished roll is reported for a queue that is
// already empty.
void DiceTurnsController::clear() {
    m_timer.stop();
    m_timer.setOnFinished(nullptr);
    m_rolls.clear();
}

// The roll stays at the front of the queue while it is shown and leaves in onRollDone, so a side
// counts as empty only when its last roll is over.
void DiceTurnsController::startNext() {
    if (m_rolls.empty() || !m_owner) return;
    const DiceRoll& roll = m_rolls.front();
    if (roll.player) {
        const int base = m_mine ? 1 : 1 + kDicePerSide;
        std::vector<int> slots;
        for (int i = 0; i < kDicePerSide; ++i) slots.push_back(base + i);
        std::list<std::pair<int, int>> pairs;
        for (int face : roll.faces) {
            // A side has three dice: further faces are not shown.
            if (slots.empty()) break;
            // Each face takes a random die among those still free, so the order of the faces does
            // not fix their places. With slots 1, 2, 3 and k = 1 the first face goes to d2, and
            // the next one chooses between d1 and d3.
            const int k = Utils::randomInt(0, static_cast<int>(slots.size()) - 1);
            pairs.emplace_back(slots[static_cast<std::size_t>(k)], face);
            slots.erase(slots.begin() + k);
        }
        m_owner->showDice(pairs, m_mine);
        m_owner->flashPlayer(roll.player);
    }
    // The timer keeps only a weak pointer, so a pending roll does not keep the side alive. This
    // needs the side to be owned by a shared_ptr, as the controller's constructor makes it.
    const std::weak_ptr<DiceTurnsController> self = weak_from_this();
    m_timer.setOnFinished([self] {
        if (const auto side = self.lock()) side->onRollDone();
    });
    m_timer.start(Utils::serverTime() + kRollSeconds);
    // The turn panel is hidden while the player's own entry runs; the others' rolls leave it
    // alone.
    if (m_mine) m_owner->updateTurnPanel(false);
}

// Finishes the entry that startNext began. The score is shown before the entry is removed, and the
// removal comes before the last check, since otherwise the queue would never look empty there.
// With a roll and a pause queued in a finished game, the roll's end finds the pause still waiting,
// and the pause's end closes the window.
void DiceTurnsController::onRollDone() {
    if (!m_owner || m_rolls.empty()) return;
    if (m_mine) m_owner->updateTurnPanel(true);
    DicePlayer* player = m_rolls.front().player;
    if (player) m_owner->onRollShown(player);
    if (!m_rolls.empty()) m_rolls.pop_front();
    if (m_owner->isFinished() && m_owner->queuesEmpty()) m_owner->closeWindow();
}

// ---- DiceController ----------------------------------------------------------------------------

DiceController::DiceController(GUIDiceWindow* window) : m_info(core::Amf()), m_window(window) {
    // Both sides keep a plain pointer back to this controller, which is why the destructor clears
    // them.
    m_ownSide = std::make_shared<DiceTurnsController>(this, true);
    m_otherSide = std::make_shared<DiceTurnsController>(this, false);
    m_stage = cocos2d::CCNode::create();
}

DiceController::~DiceController() {
    // The callback captures this, so it is removed before the members go.
    m_loader.setCallback(nullptr);
    m_ownSide->clear();
    m_otherSide->clear();
    m_scores.clear();
}

void DiceController::attachStage() {
    // The qualified call runs the base node's addChild and not an overload or override of the
    // window class. The parent check makes repeated calls harmless.
    if (m_window && m_stage && !m_stage->getParent()) m_window->cocos2d::CCNode::addChild(m_stage, 0.f);
}

// Null both for a missing list and for an empty optional. The result is the stored map itself, so
// changes made through it are kept.
AmfLongMap<DicePlayer>* DiceController::players() {
    const auto it = m_info.m_fields.find(kInfoPlayers);
    if (it == m_info.m_fields.end()) return nullptr;
    auto* value = it->second.target<boost::optional<Players>>();
    return value && *value ? &**value : nullptr;
}

boost::optional<double> DiceController::started() const {
    const auto* value = optionalField<double>(m_info.m_fields, kInfoStarted);
    return value ? *value : boost::none;
}

int DiceController::storedTplId() const {
    const auto it = m_info.m_fields.find(kInfoTplId);
    if (it == m_info.m_fields.end()) return 0;
    const int* value = it->second.target<int>();
    return value ? *value : 0;
}

// A missing finish time and a finish time of 0 both mean that the game is still going.
bool DiceController::isFinished() const {
    const auto* value = optionalField<double>(m_info.m_fields, kInfoFinished);
    return value && **value != 0;
}

bool DiceController::queuesEmpty() const {
    return m_ownSide->isEmpty() && m_otherSide->isEmpty();
}

// The flag keeps the listener from being added or removed twice in a row.
void DiceController::listenToFrames(bool on) {
    if (on == m_frames) return;
    m_frames = on;
    if (on)
        Updater::getInstance()->addListener(BusEvent::kFrameTime, this);
    else
        Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
}

// buildScene may want to reset the loader while the loader is still running its own callback.
// During the call such a wish is only noted in m_resetLoader and is carried out after the loader
// has returned.
bool DiceController::runLoader(const std::function<bool()>& call) {
    m_inLoader = true;
    m_resetLoader = false;
    const bool result = call();
    m_inLoader = false;
    if (m_resetLoader) m_loader.reset();
    m_resetLoader = false;
    return result;
}

void DiceController::closeWindow() {
    if (m_window) closeModule(m_window->getName());
}

// Start, finish, fund and players change only when the record carries them; otherwise the stored
// values stay. The steps depend on their order: finish and start must be known before the scene is
// built, and finish before the players are updated.
void DiceController::applyInfo(const std::shared_ptr<DiceInfo>& info) {
    if (!info) return;
    const PropertyBag& record = info->m_fields;
    PropertyBag& stored = m_info.m_fields;
    listenToFrames(false);

    if (const auto* finished = optionalField<double>(record, kInfoFinished)) {
        stored[kInfoFinished] = *finished;
        // The pause goes behind the rolls already waiting on the player's own side, so they are
        // still shown before the window closes.
        if (**finished != 0) m_ownSide->pushPause();
    }
    // The start is merged before the scene is built: a movie that is ready at once builds the
    // scene inside this call and must see the game as started.
    if (const auto* start = optionalField<double>(record, kInfoStarted)) stored[kInfoStarted] = *start;

    const int tplId = record.find(kInfoTplId) != record.end() ? record.getInt(kInfoTplId) : 0;
    if (tplId == storedTplId()) {
        buildScene();
    } else {
        stored[kInfoTplId] = tplId;
        loadTemplate();
    }

    // The per-frame step follows the stored record, whatever fields this one carried.
    const boost::optional<double> start = started();
    // The start is read again after the scene step, because buildScene may have forgotten the game
    // and erased it. Without a start above 0 no frames are heard, and so no queued roll is played.
    listenToFrames(start && *start > 0);

    // The countdown waits for the game's start: counted from 0 it would close the window at once.
    if (findTemplate(storedTplId()) && start && !m_countdown.isRunning()) startCountdown();

    if (const auto* fund = optionalField<int>(record, kInfoFund)) {
        stored[kInfoFund] = *fund;
        // A fund of 500 gives the text "{money 500}".
        if (m_window && m_window->getFundView())
            m_window->getFundView()->setText(formatString("{money %i}", **fund));
    }

    // The first list is stored whole, and the rows are made from the stored copy because they keep
    // its addresses. Later lists are merged player by player: assigning a new map would leave rows
    // and queued rolls pointing at destroyed records.
    if (const auto* incoming = optionalField<Players>(record, kInfoPlayers)) {
        if (players()) {
            for (const auto& entry : **incoming) updatePlayer(entry.second);
        } else {
            stored[kInfoPlayers] = *incoming;
            if (Players* copy = players())
                for (auto& entry : *copy) addPlayer(entry.second);
        }
    }
}

void DiceController::startCountdown() {
    const DiceTpl* tpl = findTemplate(storedTplId());
    if (!tpl) return;
    const boost::optional<double> start = started();
    // The end is an absolute time: a start of 1000 and a duration of 300 give 1300.
    m_endTime = (start ? *start : 0.0) + tpl->m_fields.getInt(kTplDuration);
    GUIDiceWindow* window = m_window;
    m_countdown.setOnTick([window](int seconds) {
        if (window) window->setTimeText(seconds);
    });
    m_countdown.setOnFinished([window] {
        if (window) closeModule(window->getName());
    });
    m_countdown.start(m_endTime);
}

void DiceController::loadTemplate() {
    if (const DiceTpl* tpl = findTemplate(storedTplId())) {
        if (m_window) m_window->setSubtitle(tpl->m_fields.getString(kTplTitle));
        m_maxRoundScore = tpl->m_fields.getInt(kTplMaxRoundScore);
    }
    // The callback can run inside load() or at a later time. m_loading tells the two apart, and
    // m_builtInLoad then keeps the code below from building the scene a second time.
    m_loader.setCallback([this] {
        if (m_loading) m_builtInLoad = true;
        buildScene();
    });
    m_loading = true;
    m_builtInLoad = false;
    const bool later = runLoader([this] { return m_loader.load(makeFileUrl(kMoviePath)); });
    m_loading = false;
    // Reached with a build to do when load() reported nothing to wait for and did not call back
    // either.
    if (!later && !m_builtInLoad) buildScene();
    Model::getInstance()->addListener(BusEvent::kDiceRoll, this);
}

// Can run many times for one game: from the loader and from each record with the same template id.
// The objects are made on the first run with a ready movie, while the layout and the decision to
// open are repeated.
void DiceController::buildScene() {
    if (!m_window) return;
    // A definition still being prepared is not the loader's result yet.
    const std::shared_ptr<TSWFDefinition> movie = m_loader.getDefinition();
    if (!movie || !movie->hasTextures()) return;
    m_movie = movie;

    // The background and the dice are made once per game (until the scene is cleared).
    if (m_objects.empty()) {
        if (auto bg = TSWFPlayer::create(movie, "object.bg")) {
            bg->playLabel(std::string(), 1, false);
            m_objects["bg"] = bg;
            m_stage->addChild(bg, 0.f);
        }
        for (int i = 1; i <= 6; ++i) createObject(formatString("d%d", i));
    }
    std::pair<float, float> size{0.f, 0.f};
    const auto bg = m_objects.find("bg");
    if (bg != m_objects.end() && bg->second->getAnimation()) size = bg->second->getAnimation()->getSize();
    const int w = static_cast<int>(size.first);
    const int h = static_cast<int>(size.second);

    GUIDiceWindow& window = *m_window;
    // The window is fitted around the background: a width of 600 with a left padding of 20 gives 2
    // * 20 + 600 = 640. Without a background, w and h are 0 and only the paddings remain.
    window.setSize(2 * window.getPaddingLeft() + w, window.getPaddingBottom() + h + window.getPaddingTop());
    const int innerWidth = window.getInnerWidth();
    const int innerHeight = window.getInnerHeight();
    if (const auto& panel = window.getTurnPanel())
        panel->setPosition(innerWidth / 2, 0, GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom);
    if (const auto& panel = window.getPlayersPanel())
        panel->setPosition(S(kPanelInset), innerHeight - S(kPanelInset), GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    if (const auto& panel = window.getFundPanel())
        panel->setPosition(innerWidth - S(kPanelInset), innerHeight - S(kPanelInset),
                           GUIWidget::kAlignRight | GUIWidget::kAlignTop);
    if (const auto& label = window.getCountdownLabel())
        label->setPosition(innerWidth / 2, innerHeight, GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
    // The height is added because the dice hang down from the stage's origin: a die at y 100 in
    // the movie lies 100 below it.
    m_stage->setPosition(cocos2d::CCPoint(static_cast<float>(window.getPaddingLeft()),
                                          static_cast<float>(window.getPaddingTop() + h)));

    updateTurnPanel(true);

    // An open window needs only the new layout; the decision below is for a closed one.
    if (window.isOpen()) return;
    const boost::optional<double> start = started();
    if (start && !isFinished()) {
        window.open();
        return;
    }
    // Not started, or over: the game is forgotten.
    closeWindow();
    if (const auto& panel = window.getTurnPanel()) panel->setVisible(false);
    // Clears the score rows and queues before the players they point to.
    reset();
    // An empty map is also what makes buildScene create the background and dice anew for the next
    // game.
    m_objects.clear();
    // The loader may be the caller (its completion callback): it is reset once it returns.
    if (m_inLoader)
        m_resetLoader = true;
    else
        m_loader.reset();
    m_movie.reset();
    m_ownSide->clear();
    m_otherSide->clear();
    m_endTime = 0;
    m_countdown.stop();
    // The stage holds the players as children too, so emptying m_objects alone would leave them on
    // the stage.
    m_stage->removeAllChildren();
    m_scores.clear();
    m_maxRoundScore = 0;
}

// The name "d3" is looked up as the symbol "object.d3". The animation's depth becomes the z order,
// so the dice overlap as in the movie.
void DiceController::createObject(const std::string& name) {
    if (!m_movie) return;
    const std::shared_ptr<TSWFPlayer> player = TSWFPlayer::create(m_movie, formatString("object.%s", name));
    // A movie without the symbol gives no object of that name.
    if (!player) return;
    m_objects[name] = player;
    float z = 0.f;
    if (const std::shared_ptr<TSWFAnimation> animation = player->getAnimation()) {
        const auto position = animation->getPosition();
        // The movie's y axis runs down from the stage's origin.
        player->setPosition(cocos2d::CCPoint(position.first, -position.second));
        z = static_cast<float>(animation->getDepth());
    }
    m_stage->addChild(player, z);
}

DicePlayer* DiceController::findPlayer(const std::string& nick) {
    Players* stored = players();
    if (!stored) return nullptr;
    for (auto& entry : *stored)
        if (nickOf(entry.second) == nick) return &entry.second;
    return nullptr;
}

void DiceController::showDice(const std::list<std::pair<int, int>>& pairs, bool mine) {
    const int first = mine ? 1 : 1 + kDicePerSide;
    // The side's three dice are all restarted, also those that get no face this time, so none
    // keeps playing from the former roll.
    for (int i = first; i < first + kDicePerSide; ++i) {
        const auto it = m_objects.find(formatString("d%d", i));
        if (it != m_objects.end()) it->second->restart();
    }
    for (const auto& pair : pairs) {
        const auto it = m_objects.find(formatString("d%d", pair.first));
        if (it == m_objects.end()) continue;
        const std::shared_ptr<TSWFPlayer>& die = it->second;
        const std::shared_ptr<TSWFAnimation> animation = die->getAnimation();
        if (!animation) continue;
        // The pair (2, 5) sets the root "object.d2" and goes to its label "v5". A die whose movie
        // lacks the label is passed over.
        animation->setRootSymbol(formatString("object.d%d", pair.first));
        if (!animation->gotoLabel(formatString("v%d", pair.second))) continue;
        animation->attachChild("obj", true);
        animation->play();
        die->play();
        // Holding the last frame keeps the rolled face visible after the animation ends.
        if (gameswf::sprite_instance* root = rootSprite(animation)) root->set_hold_last_frame(true);
    }
}

// Passing true is only a request: the panel stays hidden once the player has won, lost or reached
// the round's limit. With a limit of 100, a score of 99 still shows it and 100 hides it; a limit
// of 0 means none.
void DiceController::updateTurnPanel(bool show) {
    if (Players* stored = players()) {
        const std::string own = ownNick();
        for (const auto& entry : *stored) {
            const DicePlayer& p = entry.second;
            if (nickOf(p) != own) continue;
            if (p.getWinner() || p.getLooser() || (m_maxRoundScore != 0 && p.getScore() >= m_maxRoundScore))
                show = false;
        }
    }
    if (m_window && m_window->getTurnPanel()) m_window->getTurnPanel()->setVisible(show);
}

// The row keeps the address of the given record, so it must be the one in the stored map. A nick
// that already has a row gets no second one.
void DiceController::addPlayer(DicePlayer& player) {
    const std::string& nick = nickOf(player);
    for (const ScoreEntry& entry : m_scores)
        if (entry.player && nickOf(*entry.player) == nick) return;
    auto frame = std::make_shared<GUIDiceScoreFrame>(S(static_cast<float>(kScoreRowWidth)));
    frame->init();
    frame->getNameLabel()->setText(nick.empty() ? localize("Кок") : nick);
    m_scores.push_back(ScoreEntry{frame, &player});
    if (m_window && m_window->getPlayersPanel()) m_window->getPlayersPanel()->addChild(frame, 0.f, 0);
}

// Takes over only the winner and loser marks; the score comes with the roll events. A nick not in
// the stored map changes nothing.
void DiceController::updatePlayer(const DicePlayer& player) {
    Players* stored = players();
    if (!stored) return;
    const std::string own = ownNick();
    const std::string& nick = nickOf(player);
    const bool mine = nick == own;
    for (auto& entry : *stored) {
        DicePlayer& s = entry.second;
        if (nickOf(s) != nick) continue;
        s.setWinner(player.getWinner());
        if (mine && player.getWinner()) updateTurnPanel(false);
        s.setLooser(player.getLooser());
        // applyInfo has already merged the finish time of the same record, so this check sees the
        // game's newest state.
        if (mine && isFinished() && !player.getNextRollDices()) {
            // While rolls (or the closing pause) wait to be shown, the pause closes the window
            // after them; otherwise the game closes now.
            if (!(m_window && m_window->isOpen() && !queuesEmpty())) closeWindow();
        }
    }
}

void DiceController::flashPlayer(const DicePlayer* player) {
    for (const ScoreEntry& entry : m_scores)
        if (entry.player == player && entry.frame) entry.frame->flash();
}

// Brings the row up to date once the dice have been seen, using the score that the record holds at
// this moment.
void DiceController::onRollShown(DicePlayer* player) {
    const auto found = std::find_if(m_scores.begin(), m_scores.end(),
                                    [player](const ScoreEntry& entry) { return entry.player == player; });
    if (found != m_scores.end()) {
        found->frame->getScoreLabel()->setText(Utils::intToString(player->getScore()));
        // The lowest score comes first, and equal scores keep their former order.
        m_scores.sort([](const ScoreEntry& a, const ScoreEntry& b) { return a.player->getScore() < b.player->getScore(); });
        if (m_window && m_window->getPlayersPanel()) {
            const auto& panel = m_window->getPlayersPanel();
            // The frames are taken off without cleanup because the same ones are added back in the
            // new order.
            panel->removeAllChildren(false);
            for (const ScoreEntry& entry : m_scores) panel->addChild(entry.frame, 0.f, 0);
        }
    }
    // The loss is known since the roll event but is announced only here, so the message does not
    // come before the dice.
    if (player && player->getLooser() && nickOf(*player) == ownNick() && m_window) {
        if (const auto& label = m_window->getLossLabel()) {
            label->setPosition(m_window->getInnerWidth() / 2, m_window->getInnerHeight() / 2,
                               GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
            label->setVisible(true);
        }
        if (const auto& panel = m_window->getTurnPanel()) panel->setVisible(false);
    }
}

void DiceController::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kDiceRoll && sender == Model::getInstance()) {
        const auto nick = params.find("nick");
        const auto roll = params.find("roll");
        const auto score = params.find("score");
        const auto looser = params.find("looser");
        // The event counts only with all four values and their exact types: a score held as a
        // double, for example, fails the cast to int and the roll is dropped.
        if (nick == params.end() || roll == params.end() || score == params.end() || looser == params.end()) return;
        const auto* nickText = boost::any_cast<std::string>(&nick->second);
        const auto* faces = boost::any_cast<AmfLongMap<int>>(&roll->second);
        const auto* scoreValue = boost::any_cast<int>(&score->second);
        const auto* lost = boost::any_cast<bool>(&looser->second);
        if (!nickText || !faces || !scoreValue || !lost) return;
        DicePlayer* player = findPlayer(*nickText);
        if (!player) return;
        std::list<int> shown;
        for (const auto& face : *faces) shown.push_back(face.second);
        // Score and loser mark are stored at once, while the dice wait in the queue. The turn
        // panel may therefore react before the roll is seen.
        player->setScore(*scoreValue);
        player->setLooser(*lost);
        (*nickText == ownNick() ? m_ownSide : m_otherSide)->push(std::move(shown), player);
        return;
    }
    if (eventId != BusEvent::kFrameTime || sender != Updater::getInstance()) return;
    const auto self = shared_from_this();  // a close below may run the window's reset
    // The update may complete the load and lead to buildScene, so it needs the delayed reset that
    // runLoader provides.
    runLoader([this] {
        m_loader.update();
        return true;
    });
    // Rolls that arrive before the movie is ready stay queued until there are dice to show them.
    if (!m_objects.empty()) {
        for (const auto& side : {m_ownSide, m_otherSide}) {
            // A side starts its next entry only when its timer is idle. The other side is not
            // asked, so both can roll at the same time.
            if (!side->isEmpty() && !side->getTimer().isRunning()) side->startNext();
            side->getTimer().update();
        }
        for (const auto& object : m_objects) object.second->updateTree(1.f);
    }
    m_countdown.update();
}

void DiceController::reset() {
    PropertyBag& stored = m_info.m_fields;
    // The ids become 0 instead of being erased, so the next game's template id differs from the
    // stored one and is loaded.
    stored[kInfoId] = 0;
    stored[kInfoTplId] = 0;
    stored.erase(kInfoStarted);
    stored.erase(kInfoFinished);
    stored.erase(kInfoFund);
    // Rows and queues are emptied before the players are erased below, since both point into that
    // map.
    m_scores.clear();
    m_ownSide->clear();
    m_otherSide->clear();
    stored.erase(kInfoPlayers);
    listenToFrames(false);
    // A countdown left running would close the next game's window at this game's end.
    m_countdown.stop();
    m_countdown.setOnFinished(nullptr);
}
