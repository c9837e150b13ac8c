// A crawl of the whole generated world through the client against the double, from the served
// tables alone: a new player walks the locations as the links lead, each link of each location
// clicked once (a location, a monster, an object or a window added to the content later is crawled
// as it is). On each location it clicks, through the world's touch routing, every monster the
// location shows (its level on the location, on its panel and in the fight "Напасть" starts; then
// a flight), every figure, sign, picture and gathering point, and in each window that opens every
// enabled button once (a button of one kind and caption on every row of a list on its first row),
// answering each question a button asks with each of its buttons. It fails by the names of the
// location, of what was clicked and of the button on a refused action, an alert that is no
// question and none of the refusals the player meets by lack of means, a click that sends, opens,
// changes and draws nothing, an object or a button that no click reaches, a window that opens
// empty or with a part off its panels, a placed monster the location never shows and a level that
// differs between two places.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "engine/render/CCRenderTexture.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrame.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/GUISearchField.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIScroll.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/location/SwfObject2.h"
#include "modules/fight/model/FightModel.h"
#include "records/AreaLink.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace world_crawl_e2e {
namespace {

namespace dc = qm::devcontent;

/// With QM_CRAWL_TRACE set, the crawl prints each location, object, window and button it clicks,
/// with the commands sent and the alerts shown, and the seconds since its start.
#define CRAWL_TRACE(...)                                                              \
    do {                                                                              \
        if (std::getenv("QM_CRAWL_TRACE")) std::fprintf(stderr, "crawl: " __VA_ARGS__); \
    } while (false)

/// The refusals a player meets when the character lacks the means for an action the window
/// offers (the Parts' own texts, as the alert shows them).
const char* const kLackOfMeans[] = {
    "Аренда комнаты: Недостаточно денег для выкупа комнаты. Воспользуйтесь банком для пополнения своего счета.",
    "Покупка подарка: Не указано имя получателя",
    "Верфь: У Вас недостаточно прав",
};

// ---- the widgets of a window ----
/// The widgets among a node's engine children, in drawing order.
std::vector<std::shared_ptr<GUIWidget>> childWidgets(const cocos2d::CCNode& node) {
    std::vector<std::shared_ptr<GUIWidget>> out;
    for (const auto& child : node.getChildren())
        if (auto w = std::dynamic_pointer_cast<GUIWidget>(child)) out.push_back(std::move(w));
    return out;
}
bool shown(const GUIWidget& w) { return w.isVisible() && !w.isHidden(); }
/// A widget a click acts on: it has a target and takes the pointer's input.
bool takesClicks(const GUIWidget& w) {
    return w.getTarget() && w.isInteractive() && !w.hasFlags(GUIWidget::kFlagIgnoreInput) && shown(w);
}
/// Widgets whose insides a click does not act on as on buttons: a scroll bar (it moves its
/// list), a text field (it takes the keyboard), the view of a sub-location (its objects are
/// clicked as a location's).
bool notButtons(const GUIWidget& w) {
    return dynamic_cast<const GUIScroll*>(&w) || dynamic_cast<const GUIArrowScroll*>(&w) ||
           dynamic_cast<const GUIInputNumber*>(&w) || dynamic_cast<const GUISearchField*>(&w) ||
           dynamic_cast<const GUILabelWithCurssor*>(&w) || dynamic_cast<const GUIRichTextEdit*>(&w) ||
           dynamic_cast<const GUISubArea*>(&w);
}
/// A widget that takes clicks without being a button: a list's content (a drag moves it), what
/// is chosen already (a tab, a look), a strip of tabs, a text that holds no link (a button's
/// caption passes its click to the button; alone, it takes clicks for its tooltip).
bool notAButton(const GUIWidget& w) {
    if (w.hasFlags(GUIWidget::kFlagDraggableX | GUIWidget::kFlagDraggableY) || w.isSelected() ||
        dynamic_cast<const GUITabPanel*>(&w))
        return true;
    if (const auto* rich = dynamic_cast<const GUIRichTextView*>(&w)) return rich->getLinks().empty();
    return dynamic_cast<const GUILabel*>(&w) != nullptr;
}
/// The text a widget itself shows.
std::string ownText(const GUIWidget& w) {
    if (const auto* label = dynamic_cast<const GUILabel*>(&w)) return label->getStoredText();
    if (const auto* rich = dynamic_cast<const GUIRichTextView*>(&w)) return rich->getText();
    if (const auto* number = dynamic_cast<const GUIInputNumber*>(&w)) return number->getText();
    return std::string();
}
/// The texts a widget shows, its own and its shown descendants', joined by "|".
void textsOf(const GUIWidget& w, std::string& out) {
    const std::string own = ownText(w);
    if (!own.empty()) out += (out.empty() ? "" : "|") + own;
    for (const auto& child : childWidgets(w))
        if (shown(*child)) textsOf(*child, out);
}
std::string typeName(const GUIWidget& w) { return typeid(w).name(); }
std::string captionOf(const GUIWidget& w) {
    std::string text;
    textsOf(w, text);
    if (text.empty()) text = w.getName();
    if (text.empty()) text = typeName(w);
    if (text.size() <= 80) return text;
    std::size_t cut = 80;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole letters
    return text.substr(0, cut) + "…";
}
/// The widget's rectangle on the window.
cocos2d::CCRect boxOf(GUIWidget& w) {
    const cocos2d::CCPoint a = w.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b =
        w.nodeToWorld(cocos2d::CCPoint(static_cast<float>(w.getWidth()), static_cast<float>(w.getHeight())));
    return cocos2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
/// Whether every clipping frame above the widget lets a click at the point through (a row
/// scrolled out of its list's view does not take clicks).
bool unclipped(const GUIWidget& w, const cocos2d::CCPoint& at) {
    for (cocos2d::CCNode* node = w.getParent(); node; node = node->getParent()) {
        auto* frame = dynamic_cast<GUIFrame*>(node);
        if (!frame || !(frame->isClippingX() || frame->isClippingY())) continue;
        const cocos2d::CCRect box = boxOf(*frame);
        if (frame->isClippingX() && (at.x < box.x || at.x > box.x + box.width)) return false;
        if (frame->isClippingY() && (at.y < box.y || at.y > box.y + box.height)) return false;
    }
    return true;
}

/// An enabled button of a window: its place in the window's tree with its caption (the same
/// button again after the window is opened anew), its kind (the same for the buttons of every
/// row of a list) and the widget.
struct FoundButton {
    std::string key;
    std::string kind;
    std::string caption;
    std::shared_ptr<GUIWidget> widget;
};
/// The buttons under the widget that a click at their middle can reach: those that take clicks
/// and hold no button themselves (the click goes to the inner one). True when the widget holds
/// a button.
bool buttonsOf(GUIWidget& w, const std::string& path, const std::string& kinds, std::vector<FoundButton>& out) {
    bool holds = false;
    const auto children = childWidgets(w);
    for (std::size_t i = 0; i < children.size(); ++i) {
        GUIWidget& child = *children[i];
        if (!shown(child) || notButtons(child)) continue;
        const std::string at = path + "/" + std::to_string(i);
        const std::string kind = kinds + "/" + typeName(child);
        const bool inner = buttonsOf(child, at, kind, out);
        const bool button = takesClicks(child) && !notAButton(child);
        if (button && !inner) {
            const cocos2d::CCRect box = boxOf(child);
            const cocos2d::CCPoint mid(box.x + box.width / 2.f, box.y + box.height / 2.f);
            if (unclipped(child, mid)) {
                const std::string caption = captionOf(child);
                out.push_back({at + " " + caption, kind + " " + caption, caption, children[i]});
            }
        }
        holds = holds || inner || button;
    }
    return holds;
}
/// A button that does nothing in the state the crawl finds it in, as its Part says: the
/// buttons of an empty basket of the store ("Купить" buys nothing, "Очистить" has nothing to
/// empty).
bool idleByItsPart(const GUIWidget& button) {
    for (const cocos2d::CCNode* node = button.getParent(); node; node = node->getParent())
        if (const auto* basket = dynamic_cast<const GUIStoreBasket*>(node)) return basket->getEntries().empty();
    return false;
}
/// The buttons of the window, the close button last (the crawl closes the window by it).
std::vector<FoundButton> buttonsOf(GUIWidget& window) {
    std::vector<FoundButton> out;
    buttonsOf(window, "", "", out);
    if (auto* w = dynamic_cast<GUIWindow2*>(&window))
        std::stable_partition(out.begin(), out.end(),
                              [&](const FoundButton& b) { return b.widget != w->getCloseButton(); });
    return out;
}
/// What a window shows: each shown widget's place with its text, selection and whether it takes
/// input.
void partsOf(const GUIWidget& w, const std::string& path, std::map<std::string, std::string>& out) {
    const auto children = childWidgets(w);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& child = children[i];
        if (!shown(*child)) continue;
        const std::string at = path + "/" + std::to_string(i);
        out[at] = std::string(child->isSelected() ? "s" : "") + (takesClicks(*child) ? "b" : "") + "=" + ownText(*child);
        partsOf(*child, at, out);
    }
}

class WorldCrawl : public EndToEndOnLocation {
protected:
    WorldCrawl() : EndToEndOnLocation("world crawl", "crawl_") {
        stepsLimit = std::chrono::seconds(30);
        clickFrames = 2;
    }
    /// The fight's results come at once.
    std::vector<std::string> extraServerArguments() const override { return {"--results_delay=0"}; }

    bool m_killedAtOnce = false;
    int m_shots = 0;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count(); }
    std::shared_ptr<GUIBotPanel> botPanel() const { return window<GUIBotPanel>("GUIBotPanel"); }
    bool inFight() const { return gui() && gui()->getState() == MainGUI::kStateFight; }
    /// The served titles ("areas" field 25, "botTpls" field 1).
    static std::string areaName(int areaId) {
        const Area* a = World::getInstance()->getArea(areaId);
        return "«" + (a ? a->m_fields.getString(25) : std::string()) + "» (" + std::to_string(areaId) + ")";
    }
    static std::string tplTitle(int botTplId) {
        const BotTpl* tpl = World::getInstance()->getBotTpl(botTplId);
        return tpl ? tpl->m_fields.getString(1) : std::string();
    }
    static std::string botName(const BotObject2& b) {
        return "«" + tplTitle(b.getBotTplId()) + "» (" + std::to_string(b.getBotId()) + ")";
    }
    /// The object's name for the failures: its link's title, else its kind and place on the map.
    static std::string objectName(const MapObject& object) {
        if (object.getLinkId() != 0) return linkName(object.getLinkId());
        const std::string kind = typeid(object).name();
        return kind + " at (" + std::to_string(static_cast<int>(object.getPosition().x)) + ", " +
               std::to_string(static_cast<int>(-object.getPosition().y)) + ")";
    }
    static std::string linkName(int linkId) {
        const AreaLink* link = World::getInstance()->getAreaLink(linkId);
        return "«" + (link ? link->getTitle() : std::string()) + "» (link " + std::to_string(linkId) + ")";
    }
    /// The level a panel's name line shows in its brackets; 0 without one.
    static int bracketLevel(const std::string& line) {
        const auto open = line.rfind('[');
        const auto close = line.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open + 2) return 0;
        return std::atoi(line.substr(open + 1, close - open - 1).c_str());
    }
    /// The monsters the location shows (bots without a link: the NPCs stand on links).
    std::vector<std::shared_ptr<BotObject2>> monsters() const {
        std::vector<std::shared_ptr<BotObject2>> out;
        for (const auto& object : map()->getBots())
            if (auto b = std::dynamic_pointer_cast<BotObject2>(object);
                b && !b->isRemoved() && b->getLinkId() == 0 && b->getBotId() != 0)
                out.push_back(b);
        return out;
    }
    /// The game commands logged since the count, those the double refused among them.
    std::vector<std::string> refusedSince(std::size_t count) const {
        const std::vector<std::string> all = commands();
        std::vector<std::string> out;
        for (std::size_t i = count; i < all.size(); ++i)
            if (all[i].find(" error") != std::string::npos) out.push_back(all[i]);
        return out;
    }
    /// The lines as they read, each on a line of its own (gtest would escape every Russian letter).
    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += "\n    " + line;
        return out;
    }
    template <class T>
    static std::vector<T> since(const std::vector<T>& list, std::size_t count) {
        return std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size())), list.end());
    }
    /// The alerts shown since the count that are neither a question nor a refusal by lack of means.
    std::vector<std::string> faultAlertsSince(std::size_t count) const {
        std::vector<std::string> out;
        for (const std::string& a : since(alerts, count))
            if (std::none_of(std::begin(kLackOfMeans), std::end(kLackOfMeans), [&](const char* t) { return a == t; }) &&
                !(a == alerts.back() && lastButtons.size() > 1))
                out.push_back(a);
        return out;
    }
    /// The windows open now that are not in the list.
    std::list<std::string> openedSince(const std::list<std::string>& before) const {
        std::list<std::string> out;
        for (const std::string& n : gui()->getOpenWindows())
            if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
        return out;
    }

    // ---- pictures ----
    std::shared_ptr<cocos2d::CCRenderTexture> m_canvas;
    /// The screen's pixels in the rectangle, as the player sees them.
    std::vector<unsigned char> pixelsOf(const cocos2d::CCRect& box) {
        if (!m_canvas) m_canvas = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        const int x = std::max(0, static_cast<int>(box.x));
        const int top = std::max(0, kHeight - static_cast<int>(box.y + box.height));
        const int w = std::min(kWidth - x, static_cast<int>(box.width));
        const int h = std::min(kHeight - top, static_cast<int>(box.height));
        if (!m_canvas || w <= 0 || h <= 0) return {};
        windowProjection();
        gui()->renderContentTo(m_canvas, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        if (!m_canvas->readToImage(image, x, top, w, h)) return {};
        return std::vector<unsigned char>(image->getData(), image->getData() + static_cast<std::size_t>(w) * h * 4);
    }

    // ---- clicks on the location ----
    /// Frames until the location's picture stands still on the window (the camera glides to its
    /// start while the location loads).
    void settleMap() {
        // Still where it stood last: nothing to wait for.
        if (map() && map() == m_pickMap) {
            const cocos2d::CCPoint at = map()->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
            if (at.x == m_pickOrigin.x && at.y == m_pickOrigin.y) return;
        }
        cocos2d::CCPoint last(-1.f, -1.f);
        int still = 0;
        stepsUntil([&] {
            const cocos2d::CCPoint at = map() ? map()->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)) : last;
            still = at.x == last.x && at.y == last.y ? still + 1 : 0;
            last = at;
            return still >= 5;
        });
    }
    /// The view that shows the layer: the location's for 0, an open sub-location window's else.
    std::shared_ptr<GUISubArea> subAreaView(int layer) const {
        if (layer == 0) return nullptr;
        for (const std::string& name : gui()->getOpenWindows())
            if (auto w = std::dynamic_pointer_cast<GUISubAreaWindow>(gui()->findChildByName(name, true, false)))
                if (const auto& view = w->getView(); view && view->getSubArea() && layerOf(*view) == layer)
                    return view;
        return nullptr;
    }
    /// The layer of the location's map a sub-location's view shows (its record's field 0).
    static int layerOf(const GUISubArea& view) { return view.getSubArea()->m_fields.getInt(0); }
    /// The window points that the location's pick (or, for an object of a sub-location, the pick
    /// of its view) finds the object at, on a grid around its place, else (but for a bot) over the
    /// whole view, picked as the pointer's hover does; the nearest to the middle of them first.
    std::vector<cocos2d::CCPoint> pickPoints(const MapObject& object) {
        // A figure that stands still is found where it was while the view has not moved.
        const cocos2d::CCPoint origin = map()->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        if (origin.x != m_pickOrigin.x || origin.y != m_pickOrigin.y || map() != m_pickMap) m_picks.clear();
        m_pickOrigin = origin;
        m_pickMap = map();
        const bool still = !dynamic_cast<const BotObject2*>(&object) || object.getLinkId() != 0;
        if (const auto cached = m_picks.find(&object);
            still && cached != m_picks.end() && !cached->second.empty() &&
            map()->pick(cached->second.front(), true).get() == &object)
            return cached->second;
        std::vector<cocos2d::CCPoint> found = scanPickPoints(object);
        if (still && object.getLayer() == 0) m_picks[&object] = found;
        return found;
    }
    std::map<const MapObject*, std::vector<cocos2d::CCPoint>> m_picks;
    cocos2d::CCPoint m_pickOrigin{-1.f, -1.f};
    std::shared_ptr<AreaMap> m_pickMap;
    std::vector<cocos2d::CCPoint> scanPickPoints(const MapObject& object) {
        const int layer = object.getLayer();
        auto view = subAreaView(layer);
        cocos2d::CCRect area(0.f, 0.f, kWidth, kHeight);
        if (layer != 0) {
            if (!view) return {};
            area = boxOf(*view);
        }
        const auto picks = [&](const cocos2d::CCPoint& at) {
            auto picked = layer == 0 ? map()->pick(at, true) : map()->pickAt(view->toObjectSpace(at), layer, true);
            return picked.get() == &object;
        };
        std::vector<cocos2d::CCPoint> points;
        const cocos2d::CCPoint place = layer == 0 ? placeOnWindow(object) : cocos2d::CCPoint(area.x, area.y);
        // A bot is picked around its feet only: one that no point near its place picks (it walks
        // behind a picture drawn over it) is picked nowhere else.
        std::vector<cocos2d::CCRect> ranges{cocos2d::CCRect(place.x - 200.f, place.y - 200.f, 400.f, 400.f)};
        if (layer != 0 || !dynamic_cast<const BotObject2*>(&object)) ranges.push_back(area);
        for (const cocos2d::CCRect& range : ranges) {
            for (float y = std::max(area.y, range.y) + 4.f; y < std::min(area.y + area.height, range.y + range.height);
                 y += 12.f)
                for (float x = std::max(area.x, range.x) + 4.f; x < std::min(area.x + area.width, range.x + range.width);
                     x += 12.f)
                    if (picks(cocos2d::CCPoint(x, y))) points.push_back(cocos2d::CCPoint(x, y));
            if (!points.empty()) break;
        }
        map()->pick(cocos2d::CCPoint(-100.f, -100.f), true);
        cocos2d::CCPoint mid(0.f, 0.f);
        for (const auto& p : points) mid = cocos2d::CCPoint(mid.x + p.x, mid.y + p.y);
        if (!points.empty())
            mid = cocos2d::CCPoint(mid.x / static_cast<float>(points.size()), mid.y / static_cast<float>(points.size()));
        std::stable_sort(points.begin(), points.end(), [&](const auto& a, const auto& b) {
            return (a.x - mid.x) * (a.x - mid.x) + (a.y - mid.y) * (a.y - mid.y) <
                   (b.x - mid.x) * (b.x - mid.x) + (b.y - mid.y) * (b.y - mid.y);
        });
        return points;
    }
    /// Where an object of the location stands on the window: the map draws its objects itself (they
    /// are not its children), so their place is the map's point of their position; a button's, the
    /// middle of its face.
    cocos2d::CCPoint placeOnWindow(const MapObject& object) const {
        if (const auto* b = dynamic_cast<const GUIAreaButton*>(&object)) return onMap(*b);
        return map()->nodeToWorld(object.getPosition());
    }
    /// What names an object of the map again when the location has built its map anew (after a
    /// fight, a walk back): a monster by its server id, any other object by its kind, link, layer,
    /// class and place.
    struct ObjectId {
        int kind = 0;
        int linkId = 0;
        int botId = 0;
        int layer = 0;
        std::string type;
        cocos2d::CCPoint place;
    };
    static ObjectId idOf(const MapObject& object) {
        const auto* bot = dynamic_cast<const BotObject2*>(&object);
        return {object.getKind(), object.getLinkId(), bot ? bot->getBotId() : 0, object.getLayer(),
                typeid(object).name(), object.getPosition()};
    }
    /// The map's object of that id now; null when the map holds none.
    std::shared_ptr<MapObject> current(const ObjectId& id) const {
        for (const auto* list : {&map()->getButtons(), &map()->getBots(), &map()->getSwfObjects(),
                                 &map()->getFarmObjects(), &map()->getRazmapObjects()})
            for (const auto& object : *list) {
                if (object->isRemoved()) continue;
                if (id.botId != 0) {
                    const auto* bot = dynamic_cast<const BotObject2*>(object.get());
                    if (bot && bot->getBotId() == id.botId) return object;
                    continue;
                }
                const MapObject& o = *object;
                if (o.getKind() == id.kind && o.getLinkId() == id.linkId && o.getLayer() == id.layer &&
                    typeid(o).name() == id.type && o.getPosition().equals(id.place))
                    return object;
            }
        return nullptr;
    }
    /// The frames a walking monster is given to come out from behind what covers it: three
    /// minutes of its walk (ninety steps of a monster of speed 1; in twenty minutes of their walk
    /// the monsters of the first location's zone under the house were out of reach 52 seconds at
    /// the longest).
    static constexpr int kWalkOutFrames = 180 * 30;
    /// A click on the object through the world's touch routing, at a point its view picks it at
    /// and the touch reaches the view at (a panel of the screen may lie over a part of it), once
    /// its picture has loaded; false (and a failure naming it) when there is none. A monster that
    /// walks may be behind a picture drawn over it (a house on its zone) or under another monster
    /// on its cell: the click waits for its walk to take it out, for 20 seconds and at least
    /// `kWalkOutFrames` frames, since the walk moves by the frames (a slower machine runs fewer of
    /// them in the same time).
    bool clickObject(const MapObject& target, const std::string& who) {
        const ObjectId id = idOf(target);
        if (id.layer == 0) settleMap();
        const auto* walker = dynamic_cast<const BotObject2*>(&target);
        const int walkFrames = walker && !walker->isStatic() ? kWalkOutFrames : 0;
        const auto start = std::chrono::steady_clock::now();
        bool picked = false;
        bool clicked = false;
        int frames = 0;
        stepsUntil(
            [&] {
                if (frames >= walkFrames && std::chrono::steady_clock::now() - start >= std::chrono::seconds(20))
                    return true;
                if (frames++ % 5 != 0) return false;
                const auto object = current(id);
                if (!object) return false;
                const auto points = pickPoints(*object);
                picked = picked || !points.empty();
                std::shared_ptr<GUIWidget> view = id.layer == 0
                                                      ? std::static_pointer_cast<GUIWidget>(area())
                                                      : std::static_pointer_cast<GUIWidget>(subAreaView(id.layer));
                // The points from the middle out, a few of them spread over the object.
                const std::size_t stride = std::max<std::size_t>(1, points.size() / 8);
                for (std::size_t i = 0; i < points.size() && view; i += stride) {
                    auto touch = std::make_shared<cocos2d::CCTouch>(points[i].x, static_cast<float>(kHeight) - points[i].y);
                    World::getInstance()->onTouchesBegan({touch});
                    if (!view->isPressed()) {
                        gui()->cancelTouch(false);
                        continue;
                    }
                    step();
                    World::getInstance()->onTouchesEnded({touch});
                    for (int f = 0; f < clickFrames; ++f) step();
                    clicked = true;
                    return true;
                }
                return false;
            },
            // The frames and the 20 seconds end the wait.
            std::chrono::hours(1));
        if (!clicked) {
            shoot("unpicked_" + std::to_string(++m_shots));
            // What the location picks where it stands.
            const auto object = current(id);
            const cocos2d::CCPoint place =
                object && id.layer == 0 ? placeOnWindow(*object) : cocos2d::CCPoint(0.f, 0.f);
            auto there = id.layer == 0 ? map()->pick(place, true) : nullptr;
            ADD_FAILURE() << who << ": "
                          << (!object  ? std::string("the location no longer shows it")
                              : picked ? std::string("a panel of the screen lies over every point of it")
                                       : "no point of its view picks it; at (" + std::to_string(place.x) + ", " +
                                             std::to_string(place.y) + ") the location picks " +
                                             (there ? objectName(*there) : std::string("nothing")))
                          << " (picture " << m_shots << ")";
        }
        return clicked;
    }
    /// A click on the widget through the world's touch routing, at its middle; false (and a
    /// failure naming it when named) when the press there reaches another widget.
    bool pressWidget(const std::shared_ptr<GUIWidget>& w, const std::string& who = std::string()) {
        const cocos2d::CCRect box = boxOf(*w);
        const cocos2d::CCPoint at(box.x + box.width / 2.f, box.y + box.height / 2.f);
        auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
        World::getInstance()->onTouchesBegan({touch});
        const bool reached = w->isPressed();
        step();
        World::getInstance()->onTouchesEnded({touch});
        for (int i = 0; i < clickFrames; ++i) step();
        if (!reached && !who.empty())
            ADD_FAILURE() << who << ": a click at its middle (" << at.x << ", " << at.y << ") does not reach it";
        return reached;
    }

    // ---- monsters ----
    /// The monster's panel opened by a click, its level against the location's, "Напасть", the
    /// fight's level against both, and a flight back to the location. `offersKill`: whether its
    /// panel offers the instant kill.
    void crawlMonster(int areaId, const std::shared_ptr<BotObject2>& b, bool& offersKill) {
        const std::string who = botName(*b) + " on " + areaName(areaId);
        CRAWL_TRACE("monster %s %.1fs\n", who.c_str(), elapsed());
        const int onLocation = b->getLevel();
        const BotTpl* tpl = World::getInstance()->getBotTpl(b->getBotTplId());
        ASSERT_TRUE(tpl) << who << ": no served template";
        ASSERT_TRUE(openPanel(b, who)) << who << ": a click on it opened no panel";
        auto panel = botPanel();
        const int onPanel = bracketLevel(panel->getNameLabel()->getStoredText());
        EXPECT_EQ(onPanel, onLocation) << who << ": the panel reads \"" << panel->getNameLabel()->getStoredText()
                                       << "\", the location " << onLocation;

        offersKill = panel->canInstantKill();
        const std::size_t alertsBefore = alerts.size();
        const std::size_t before = answeredCommandCount();
        const std::size_t attacks = commandsWith("cmd attackBot").size();
        pressWidget(panel->getAttackButton(), who + " › \"Напасть\"");
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd attackBot").size() > attacks || inFight(); }))
            << who << ": \"Напасть\" sent nothing";
        ASSERT_TRUE(stepsUntil([&] { return inFight() || !refusedSince(before).empty(); }))
            << who << ": the fight did not start";
        ASSERT_TRUE(refusedSince(before).empty())
            << who << ": \"Напасть\" refused:" << joined(refusedSince(before)) << joined(since(alerts, alertsBefore));
        const auto opponent = FightModel::getInstance()->getMyOpponent();
        ASSERT_TRUE(opponent) << who << ": the fight has no opponent";
        EXPECT_EQ(opponent->getLevel(), onLocation)
            << who << ": the fight's list reads level " << opponent->getLevel() << ", the location " << onLocation;

        // The flight, once the fight screen is ready.
        const std::size_t ready = commandsWith("cmd fightReady").size();
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() > ready; })) << who;
        send("fightUnbind", {});
        ASSERT_TRUE(stepsUntil([] { return !FightModel::getInstance()->isInProgress(); })) << who << ": no flight";
        // The results come after their delay; the player closes them by their button.
        const auto& results = gui()->getFightResults();
        ASSERT_TRUE(results && stepsUntil([&] { return results->isOpen(); })) << who << ": no fight results";
        ASSERT_TRUE(stepsUntil([&] {
            if (results->getCloseButton()->isVisible())
                results->onWidgetEvent(results->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
            return !results->isOpen();
        })) << who << ": the results did not close";
        if (inFight()) gui()->onFightOver();
        ASSERT_TRUE(stepsUntil([&] { return !inFight() && shows(areaId); })) << who << ": not back on the location";
        EXPECT_TRUE(refusedSince(before).empty()) << who << ": " << joined(refusedSince(before));
        CRAWL_TRACE("  fled %.1fs\n", elapsed());
    }
    /// The monster's panel opened by a click on the monster. A roaming monster walks on while the
    /// click goes to the location, and the one that stands at the point by then gets the panel:
    /// the player clicks again.
    bool openPanel(const std::shared_ptr<BotObject2>& b, const std::string& who) {
        auto panel = botPanel();
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!panel || !clickObject(*b, who)) return false;
            if (stepsUntil([&] { return panel->isOpen(); }, std::chrono::seconds(10)) &&
                stepsUntil([&] { return panel->getBotId() == b->getBotId(); }, std::chrono::seconds(1)))
                return true;
            gui()->hideBotPanel();
            stepsUntil([&] { return !panel->isOpen(); }, std::chrono::seconds(5));
        }
        return false;
    }
    /// The panel's instant kill, which spends money: taken once, on the first monster that offers
    /// it; the kill's cooldown keeps the button dimmed on the others.
    void killAtOnce(const std::string& who, const std::shared_ptr<BotObject2>& b) {
        m_killedAtOnce = true;
        ASSERT_TRUE(openPanel(b, who)) << who << ": a click on it opened no panel";
        auto panel = botPanel();
        ASSERT_TRUE(stepsUntil([&] { return panel->isKillReady(); })) << who << ": the kill never got ready";
        CRAWL_TRACE("  the kill ready %.1fs\n", elapsed());
        const std::size_t before = answeredCommandCount();
        const std::size_t kills = commandsWith("cmd instantKill").size();
        pressWidget(panel->getKillButton(), who + " › the instant kill");
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd instantKill").size() > kills; }))
            << who << ": the kill sent nothing";
        answeredCommandCount();
        EXPECT_TRUE(refusedSince(before).empty()) << who << ": the kill refused: "
                                                  << joined(refusedSince(before));
        CRAWL_TRACE("  the kill answered %.1fs\n", elapsed());
        EXPECT_TRUE(stepsUntil([&] { return !panel->isOpen(); })) << who << ": the panel stayed after the kill";
    }

    // ---- windows ----
    /// The open window of the name; null when none is open.
    std::shared_ptr<GUIWidget> openWindow(const std::string& name) const {
        auto w = gui()->findChildByName(name, true, false);
        return w && w->isOpen() && shown(*w) ? w : nullptr;
    }
    /// The window's title, for the failures' names.
    static std::string titleOf(const std::string& name, const GUIWidget& w) {
        const auto* window = dynamic_cast<const GUIWindow2*>(&w);
        const std::string title =
            window && window->getTitleLabel() ? window->getTitleLabel()->getStoredText() : std::string();
        return "window \"" + name + "\"" + (title.empty() ? "" : " «" + title + "»");
    }
    /// Closes every window that is not in the list, an alert and the monster's panel.
    void closeAllBut(const std::list<std::string>& keep) {
        for (int i = 0; i < 8; ++i) {
            const std::list<std::string> extra = openedSince(keep);
            if (extra.empty()) break;
            if (auto w = gui()->findChildByName(extra.back(), true, false)) w->close();
            step();
        }
        if (const auto& alert = gui()->getAlert(); alert && alert->isOpen()) alert->close();
        if (auto panel = botPanel(); panel && panel->isOpen()) gui()->hideBotPanel();
        step();
    }
    /// The window as a player first sees it: it shows something besides its title bar, and every
    /// part of it stands on it: the middle of each text, picture and button lies on the window's
    /// body or on a panel of its own (a frame that draws a face, a filled rectangle).
    void expectWhole(const std::string& who, GUIWidget& w) {
        const auto* window = dynamic_cast<GUIWindow2*>(&w);
        std::set<const GUIWidget*> bar;
        if (window)
            for (const GUIWidget* part : {static_cast<const GUIWidget*>(window->getTitlePanel().get()),
                                          static_cast<const GUIWidget*>(window->getSuperTitlePanel().get()),
                                          static_cast<const GUIWidget*>(window->getCloseButton().get()),
                                          static_cast<const GUIWidget*>(window->getHelpButton().get())})
                if (part) bar.insert(part);
        std::vector<cocos2d::CCRect> bodies{boxOf(w)};
        if (window) bodies.front().height += static_cast<float>(window->getSuperTitleRise());
        std::vector<std::shared_ptr<GUIWidget>> parts;
        int content = 0;
        const std::function<void(GUIWidget&)> walk = [&](GUIWidget& parent) {
            for (const auto& child : childWidgets(parent)) {
                if (!shown(*child) || bar.count(child.get()) || child->getWidth() <= 0 || child->getHeight() <= 0)
                    continue;
                if (!child->getDecorations().empty() || dynamic_cast<const GUIFilledRect*>(child.get()))
                    bodies.push_back(boxOf(*child));
                if (childWidgets(*child).empty()) {
                    ++content;
                    parts.push_back(child);
                }
                walk(*child);
            }
        };
        walk(w);
        // A view drawn by the window itself (a movie, a sub-location) is content too.
        for (const auto& node : w.getChildren())
            if (!std::dynamic_pointer_cast<GUIWidget>(node) && node->isVisible()) ++content;
        bool outside = false;
        for (const auto& part : parts) {
            const cocos2d::CCRect box = boxOf(*part);
            const cocos2d::CCPoint mid(box.x + box.width / 2.f, box.y + box.height / 2.f);
            if (std::any_of(bodies.begin(), bodies.end(), [&](const cocos2d::CCRect& r) { return r.containsPoint(mid); }))
                continue;
            outside = true;
            ADD_FAILURE() << who << ": \"" << captionOf(*part) << "\" stands off the window, at (" << box.x << ", "
                          << box.y << ") " << box.width << " x " << box.height;
        }
        EXPECT_GT(content, 0) << who << ": it opens empty";
        if (outside || content == 0) shoot("window_" + std::to_string(++m_shots));
        std::string texts;
        textsOf(w, texts);
        CRAWL_TRACE("  %s: texts %s\n", who.c_str(), texts.substr(0, 200).c_str());
    }
    /// What of a window changes by itself while nothing is clicked (a timer's seconds, a running
    /// movie), learned over a little more than a second when the window is first seen: its parts
    /// and, where it stood, its pixels. A click's change is looked for in the rest.
    struct Calm {
        std::set<std::string> unsteady;
        cocos2d::CCRect frame;
        std::vector<bool> steady;
    };
    std::map<std::string, Calm> m_calms;
    const Calm& calmOf(const std::string& name, GUIWidget& w) {
        if (const auto known = m_calms.find(name); known != m_calms.end()) return known->second;
        Calm calm;
        calm.frame = boxOf(w);
        std::map<std::string, std::string> first;
        partsOf(w, "", first);
        const std::vector<unsigned char> drawn = pixelsOf(calm.frame);
        calm.steady.assign(drawn.size(), true);
        for (int sample = 0; sample < 6; ++sample) {
            for (int f = 0; f < 6; ++f) step();
            std::map<std::string, std::string> now;
            partsOf(w, "", now);
            for (const auto& [at, state] : now)
                if (!first.count(at) || first.at(at) != state) calm.unsteady.insert(at);
            for (const auto& [at, state] : first)
                if (!now.count(at)) calm.unsteady.insert(at);
            const std::vector<unsigned char> seen = pixelsOf(calm.frame);
            for (std::size_t i = 0; i < seen.size() && i < drawn.size(); ++i)
                if (seen[i] != drawn[i]) calm.steady[i] = false;
        }
        return m_calms[name] = std::move(calm);
    }
    /// Every enabled button of the open window, the first row of a list standing for its list,
    /// each clicked once through the touch routing; `reopen` opens the window again when a click
    /// closed it (false when it cannot). A sub-location's view is crawled as a location. Stops
    /// when a click took the player off the location.
    void crawlWindow(int areaId, const std::string& from, const std::string& name,
                     const std::function<bool()>& reopen, int depth) {
        std::set<std::string> pressed;
        std::set<std::string> kinds;
        bool first = true;
        for (int round = 0; round < 100; ++round) {
            if (!shows(areaId) || inFight()) return;
            auto w = openWindow(name);
            if (!w) {
                CRAWL_TRACE("  reopen %s\n", name.c_str());
                if (!reopen() || !(w = openWindow(name))) {
                    // A window a button opened is not asked for again once that button's action
                    // changed what the window offers (a look bought, a question answered).
                    if (depth == 0) ADD_FAILURE() << from << ": " << name << " did not open again";
                    return;
                }
            }
            step();
            const std::string who = from + " › " + titleOf(name, *w);
            if (first) {
                expectWhole(who, *w);
                if (auto* sub = dynamic_cast<GUISubAreaWindow*>(w.get());
                    sub && sub->getView() && sub->getView()->getSubArea()) {
                    const std::list<std::string> keep = gui()->getOpenWindows();
                    const auto inside = [&] {
                        if (!openWindow(name)) return reopen();
                        closeAllBut(keep);
                        return true;
                    };
                    crawlObjects(areaId, layerOf(*sub->getView()), inside);
                    if (HasFatalFailure()) return;
                    first = false;
                    continue;
                }
            }
            first = false;
            const auto buttons = buttonsOf(*w);
            const auto next = std::find_if(buttons.begin(), buttons.end(), [&](const FoundButton& b) {
                return !pressed.count(b.key) && !kinds.count(b.kind);
            });
            if (next == buttons.end()) return;
            pressed.insert(next->key);
            kinds.insert(next->kind);
            pressButton(areaId, who, name, *w, *next, reopen, depth);
            if (HasFatalFailure()) return;
        }
        ADD_FAILURE() << from << ": " << name << " has more buttons than the crawl clicks";
    }
    /// One button of the window clicked: the click reaches it, and sends a command, opens or
    /// closes a window, shows an alert, changes the window or what it draws; the double refuses
    /// nothing and no alert tells of a fault; a window it opens is crawled in turn (one level
    /// deep), then closed.
    void pressButton(int areaId, const std::string& who, const std::string& name, GUIWidget& w,
                     const FoundButton& button, const std::function<bool()>& reopen, int depth) {
        const std::string what = who + " › \"" + button.caption + "\"";
        const std::size_t before = answeredCommandCount();
        const std::size_t alertsBefore = alerts.size();
        const std::size_t urlsBefore = urls.size();
        const std::list<std::string> windows = gui()->getOpenWindows();
        // The pointer rests on the button first, so that its hover look is in the picture.
        const cocos2d::CCRect box = boxOf(*button.widget);
        hover(cocos2d::CCPoint(box.x + box.width / 2.f, box.y + box.height / 2.f));
        step();
        const Calm& calm = calmOf(name, w);
        const cocos2d::CCRect frame = boxOf(w);
        const bool samePlace = frame.equals(calm.frame);
        std::map<std::string, std::string> parts;
        partsOf(w, "", parts);
        const std::vector<unsigned char> drawn = samePlace ? pixelsOf(frame) : std::vector<unsigned char>();
        if (!pressWidget(button.widget, what)) return;
        const bool idle = idleByItsPart(*button.widget);
        int frames = 0;
        const auto changed = [&] {
            if (idle) return true;
            if (gui()->getOpenWindows() != windows || commands().size() > before || alerts.size() > alertsBefore ||
                urls.size() > urlsBefore || !openWindow(name) || !shows(areaId) || inFight())
                return true;
            std::map<std::string, std::string> now;
            partsOf(w, "", now);
            for (const auto& [at, state] : now)
                if (!calm.unsteady.count(at) && (!parts.count(at) || parts.at(at) != state)) return true;
            for (const auto& [at, state] : parts)
                if (!calm.unsteady.count(at) && !now.count(at)) return true;
            if (!samePlace || frames++ % 5 != 0) return false;
            const std::vector<unsigned char> seen = pixelsOf(frame);
            if (seen.size() != drawn.size()) return true;
            for (std::size_t i = 0; i < seen.size(); ++i)
                if (calm.steady[i] && seen[i] != drawn[i]) return true;
            return false;
        };
        const bool answered = stepsUntil(changed, std::chrono::seconds(2));
        answeredCommandCount();
        CRAWL_TRACE("  press %s [%s] %s %.1fs\n", what.c_str(), typeName(*button.widget).c_str(),
                    answered ? "" : "NOTHING", elapsed());
        for (const auto& c : since(commands(), before)) CRAWL_TRACE("    cmd %s\n", c.substr(0, 160).c_str());
        for (const auto& a : since(alerts, alertsBefore)) CRAWL_TRACE("    alert %s\n", a.c_str());
        EXPECT_TRUE(answered)
            << what << ": the click sent nothing, opened nothing and changed nothing";
        EXPECT_TRUE(refusedSince(before).empty()) << what << ": " << joined(refusedSince(before))
                                                  << joined(since(alerts, alertsBefore));
        EXPECT_TRUE(faultAlertsSince(alertsBefore).empty())
            << what << ": " << joined(faultAlertsSince(alertsBefore));
        if (!shows(areaId) || inFight()) return;
        // A window the click opened stands whole; a question it asks (a window of at most three
        // buttons besides its close button) is answered by each of them in turn, the question
        // asked again by the same click. A window of its own is crawled from its own way in.
        if (depth < 1)
            for (const std::string& child : openedSince(windows)) {
                auto opened = openWindow(child);
                if (!opened) continue;
                if (!isQuestion(*opened)) {
                    expectWhole(what + " › " + titleOf(child, *opened), *opened);
                    continue;
                }
                const auto again = [&, key = button.key, child] {
                    if (!openWindow(name) && !reopen()) return false;
                    closeAllBut(windows);
                    auto parent = openWindow(name);
                    if (!parent) return false;
                    const auto buttons = buttonsOf(*parent);
                    const auto same = std::find_if(buttons.begin(), buttons.end(),
                                                   [&](const FoundButton& b) { return b.key == key; });
                    if (same == buttons.end()) return false;
                    pressWidget(same->widget);
                    return stepsUntil([&] { return openWindow(child) != nullptr; }, std::chrono::seconds(5));
                };
                crawlWindow(areaId, what, child, again, depth + 1);
                if (HasFatalFailure() || !shows(areaId)) return;
            }
        closeAllBut(windows);
    }

    /// A window that asks a question: at most three buttons besides its close button.
    static bool isQuestion(GUIWidget& w) {
        const auto* window = dynamic_cast<GUIWindow2*>(&w);
        const auto buttons = buttonsOf(w);
        return std::count_if(buttons.begin(), buttons.end(), [&](const FoundButton& b) {
                   return !window || b.widget != window->getCloseButton();
               }) <= 3;
    }

    // ---- the location's objects ----
    /// The object of a link clicked: the double refuses nothing it sends, no alert tells of a
    /// fault, the click sends that link's action or opens a window; what opened is crawled and
    /// closed again. `context` opens what the object stands in (the location, or the window of
    /// its sub-location) again.
    void crawlLinkObject(int areaId, const std::shared_ptr<MapObject>& object, const std::function<bool()>& context,
                         std::set<std::string>& crawledWindows) {
        const int linkId = object->getLinkId();
        const std::string what = objectName(*object) + " on " + areaName(areaId);
        CRAWL_TRACE("object %s kind %d %.1fs\n", what.c_str(), object->getKind(), elapsed());
        const std::size_t before = answeredCommandCount();
        const std::size_t alertsBefore = alerts.size();
        const std::list<std::string> windows = gui()->getOpenWindows();
        if (!clickObject(*object, what)) return;
        const bool answered = stepsUntil(
            [&] {
                return gui()->getOpenWindows() != windows || commands().size() > before ||
                       alerts.size() > alertsBefore || !shows(areaId);
            },
            std::chrono::seconds(10));
        answeredCommandCount();
        for (const auto& c : since(commands(), before)) CRAWL_TRACE("  cmd %s\n", c.substr(0, 160).c_str());
        EXPECT_TRUE(answered) << what << ": a click on it sent nothing and opened nothing";
        EXPECT_TRUE(refusedSince(before).empty()) << what << ": " << joined(refusedSince(before));
        EXPECT_TRUE(faultAlertsSince(alertsBefore).empty())
            << what << ": " << joined(faultAlertsSince(alertsBefore));
        for (const std::string& line : since(commands(), before))
            if (line.rfind("cmd processLink", 0) == 0)
                EXPECT_NE(line.find("link " + std::to_string(linkId)), std::string::npos)
                    << what << ": the click ran another link's action: " << line;
        for (const std::string& name : openedSince(windows)) {
            // Each link's window once (an NPC's figure and picture open the same one); a window
            // of one name opened by another link shows that link's own content.
            const std::string key = (linkId != 0 ? std::to_string(linkId) : objectName(*object)) + " " + name;
            if (!crawledWindows.insert(key).second || !openWindow(name)) continue;
            const auto reopen = [&, name] {
                closeAllBut(windows);
                if (!context() || !clickObject(*object, what)) return false;
                return stepsUntil([&] { return openWindow(name) != nullptr; }, std::chrono::seconds(10));
            };
            crawlWindow(areaId, what, name, reopen, 0);
            if (HasFatalFailure()) return;
            if (!shows(areaId)) break;
        }
        closeAllBut(windows);
        EXPECT_TRUE(stepsUntil([&] { return shows(areaId) && !inFight(); })) << what << ": not back on the location";
    }
    /// Every object of the location's layer a click acts on that does not walk away from it.
    void crawlObjects(int areaId, int layer, const std::function<bool()>& context) {
        std::vector<std::shared_ptr<MapObject>> objects;
        for (const auto* list : {&map()->getButtons(), &map()->getBots(), &map()->getSwfObjects(),
                                 &map()->getFarmObjects(), &map()->getRazmapObjects()})
            for (const auto& object : *list) {
                if (object->isRemoved() || !object->isVisible() || object->getLayer() != layer) continue;
                if (auto b = std::dynamic_pointer_cast<BotObject2>(object); b && b->getLinkId() == 0) continue;
                const AreaLink* link = World::getInstance()->getAreaLink(object->getLinkId());
                if ((link && walksAway(*link, areaId)) || emptySlot(*object)) continue;
                objects.push_back(object);
            }
        std::set<std::string> crawledWindows;
        for (const auto& object : objects) {
            if (!context()) {
                ADD_FAILURE() << "the view of " << areaName(areaId) << " layer " << layer << " did not open again";
                return;
            }
            crawlLinkObject(areaId, object, context, crawledWindows);
            if (HasFatalFailure()) return;
        }
    }
    /// A battleground slot that shows no player and no fight: the location's click leaves it be.
    static bool emptySlot(const MapObject& object) {
        const auto* swf = dynamic_cast<const SwfObject2*>(&object);
        return swf && swf->isBattlegroundSlot() && swf->getPlayerRecordId() == 0 && swf->getFightId().empty();
    }
    /// A link whose click leads to another location.
    static bool walksAway(const AreaLink& link, int areaId) { return link.getToId() != 0 && link.getToId() != areaId; }

    /// The location crawled: every monster, once it shows every template the served tables place
    /// there, then every object.
    void crawlArea(int areaId) {
        CRAWL_TRACE("area %s %.1fs\n", areaName(areaId).c_str(), elapsed());
        const auto placedTpls = World::getInstance()->getAreaBotTplIds();
        const auto found = placedTpls.find(areaId);
        const std::set<int> placed = found != placedTpls.end() ? found->second : std::set<int>();
        const auto shownTpls = [&] {
            std::set<int> tpls;
            for (const auto& b : monsters()) tpls.insert(b->getBotTplId());
            return tpls;
        };
        stepsUntil([&] { return shownTpls() == placed; }, std::chrono::seconds(10));
        for (int tpl : placed)
            EXPECT_TRUE(shownTpls().count(tpl)) << "«" << tplTitle(tpl) << "» placed on "
                                                << areaName(areaId) << " is not shown there";
        // A monster hides for a while once a fight with it ends (its respawn), and so does one a
        // click picked while it walked on; the location may build its map anew after a fight. The
        // next monster is one the location shows.
        std::vector<int> ids;
        for (const auto& b : monsters()) ids.push_back(b->getBotId());
        std::set<int> crawled;
        std::shared_ptr<BotObject2> killable;
        while (crawled.size() < ids.size()) {
            std::shared_ptr<BotObject2> next;
            stepsUntil([&] {
                for (int id : ids)
                    if (auto b = bot(id); !crawled.count(id) && b && b->getHideCount() == 0) next = b;
                return next != nullptr;
            });
            if (!next) {
                std::string hidden;
                for (int id : ids)
                    if (!crawled.count(id)) hidden += " " + std::to_string(id);
                ADD_FAILURE() << "the monsters" << hidden << " of " << areaName(areaId) << " did not show again";
                break;
            }
            crawled.insert(next->getBotId());
            bool offersKill = false;
            crawlMonster(areaId, next, offersKill);
            if (HasFatalFailure()) return;
            if (offersKill && !killable) killable = next;
        }
        const auto onLocation = [&] {
            closeAllBut({});
            return stepsUntil([&] { return shows(areaId) && !inFight(); });
        };
        crawlObjects(areaId, 0, onLocation);
        if (HasFatalFailure()) return;
        // The instant kill, once, on the first monster that offers it, shown again by now.
        if (killable && !m_killedAtOnce) {
            killAtOnce(botName(*killable) + " on " + areaName(areaId), killable);
            if (HasFatalFailure()) return;
        }
        shoot("area_" + std::to_string(areaId));
    }

    // ---- walks ----
    /// Whether some link walks out of the location (the sea battles' have none: their end takes
    /// the player back, and their own cases play them).
    static bool leadsOut(int areaId) {
        for (const AreaLink* link : World::getInstance()->getAreaLinksFrom(areaId))
            if (walksAway(*link, areaId)) return true;
        return false;
    }
    /// The links of the location that walk to a location left by a link again.
    static std::vector<const AreaLink*> walksFrom(int areaId) {
        std::vector<const AreaLink*> out;
        for (const AreaLink* link : World::getInstance()->getAreaLinksFrom(areaId))
            if (walksAway(*link, areaId) && leadsOut(link->getToId())) out.push_back(link);
        return out;
    }
    /// The objects of the location that stand for the link (its button first).
    std::vector<std::shared_ptr<MapObject>> objectsOf(int linkId) const {
        std::vector<std::shared_ptr<MapObject>> out;
        for (const auto* list : {&map()->getButtons(), &map()->getBots(), &map()->getSwfObjects(),
                                 &map()->getFarmObjects(), &map()->getRazmapObjects()})
            for (const auto& object : *list)
                if (object->getLinkId() == linkId && object->getLayer() == 0 && !object->isRemoved() &&
                    object->isVisible())
                    out.push_back(object);
        return out;
    }
    /// The link clicked on its location: it walks to the location it leads to (through the
    /// question it asks, whose every button is clicked), or the player reads a refusal by lack of
    /// means. True when it walked with no question.
    bool takeLink(const AreaLink& link) {
        const int from = link.getFromId();
        const std::string what = linkName(link.getId()) + " on " + areaName(from);
        CRAWL_TRACE("walk %s %.1fs\n", what.c_str(), elapsed());
        const auto objects = objectsOf(link.getId());
        if (objects.empty()) return false;  // the location does not show it (to this player)
        const std::size_t before = answeredCommandCount();
        const std::size_t alertsBefore = alerts.size();
        const std::list<std::string> windows = gui()->getOpenWindows();
        if (!clickObject(*objects.front(), what)) return false;
        const bool answered = stepsUntil(
            [&] { return shows(link.getToId()) || gui()->getOpenWindows() != windows || alerts.size() > alertsBefore; },
            std::chrono::seconds(20));
        EXPECT_TRUE(answered) << what << ": a click on it walked nowhere, asked nothing and told nothing";
        bool asked = false;
        for (const std::string& name : openedSince(windows)) {
            if (!openWindow(name) || shows(link.getToId())) continue;
            asked = true;
            const auto reopen = [&, name] {
                closeAllBut(windows);
                if (!shows(from) || !clickObject(*objects.front(), what)) return false;
                return stepsUntil([&] { return openWindow(name) != nullptr; }, std::chrono::seconds(10));
            };
            crawlWindow(from, what, name, reopen, 1);
            if (HasFatalFailure()) return false;
        }
        stepsUntil([&] { return shows(link.getToId()); }, std::chrono::seconds(asked ? 20 : 2));
        answeredCommandCount();
        EXPECT_TRUE(refusedSince(before).empty()) << what << ": " << joined(refusedSince(before));
        EXPECT_TRUE(faultAlertsSince(alertsBefore).empty())
            << what << ": " << joined(faultAlertsSince(alertsBefore));
        if (!shows(link.getToId())) {
            EXPECT_GT(alerts.size(), alertsBefore) << what << ": it did not lead to " << areaName(link.getToId());
            closeAllBut({});
        }
        return shows(link.getToId()) && !asked;
    }
};

TEST_F(WorldCrawl, EveryLocationItsLinksReachAnswersEachFigureAndObjectAndShowsEachLevelAlike) {
    enterAsNewPlayer("crawler@example.org", "secret-pass-77", "Странник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // Each location is crawled when first reached; then the nearest location with a link not yet
    // taken is walked to over the links taken before, and that link is taken.
    std::map<int, std::vector<const AreaLink*>> ways;  // location -> the links that walked from it
    std::set<int> crawled;
    std::set<int> taken;
    int here = dc::kStartAreaId;
    const auto untaken = [&](int areaId) {
        for (const AreaLink* link : walksFrom(areaId))
            if (!taken.count(link->getId()) && (link->getKind() == 0 || link->getKind() == user()->getKind()))
                return link;
        return static_cast<const AreaLink*>(nullptr);
    };
    for (;;) {
        if (crawled.insert(here).second) {
            crawlArea(here);
            if (HasFatalFailure()) return;
        }
        // The nearest location with a link not taken, and the way to it.
        std::map<int, const AreaLink*> via;
        std::deque<int> queue{here};
        std::set<int> seen{here};
        int target = 0;
        while (!queue.empty() && target == 0) {
            const int at = queue.front();
            queue.pop_front();
            if (untaken(at)) target = at;
            for (const AreaLink* link : ways[at])
                if (seen.insert(link->getToId()).second) {
                    via[link->getToId()] = link;
                    queue.push_back(link->getToId());
                }
        }
        if (target == 0) break;
        std::vector<const AreaLink*> steps;
        for (int at = target; at != here; at = via[at]->getFromId()) steps.insert(steps.begin(), via[at]);
        for (const AreaLink* step : steps) {
            const std::size_t before = answeredCommandCount();
            const auto objects = objectsOf(step->getId());
            ASSERT_FALSE(objects.empty()) << linkName(step->getId()) << " on " << areaName(here) << " is gone";
            ASSERT_TRUE(clickObject(*objects.front(), linkName(step->getId())));
            ASSERT_TRUE(stepsUntil([&] { return shows(step->getToId()); }))
                << linkName(step->getId()) << " from " << areaName(here) << " did not lead to "
                << areaName(step->getToId()) << " again: " << joined(refusedSince(before));
            here = step->getToId();
        }
        const AreaLink* link = untaken(target);
        taken.insert(link->getId());
        if (takeLink(*link)) ways[target].push_back(link);
        if (HasFatalFailure()) return;
        if (shows(link->getToId())) here = link->getToId();
    }
    // Every location the served tables place a monster on was crawled.
    for (const auto& [areaId, tpls] : World::getInstance()->getAreaBotTplIds())
        EXPECT_TRUE(crawled.count(areaId)) << areaName(areaId) << " places monsters but no walk reached it";
    // Nothing else the crawl set off was refused either (a fight's own commands, a walk's).
    for (const std::string& line : commands()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    CRAWL_TRACE("done %.1fs\n", elapsed());
}

}  // namespace
}  // namespace world_crawl_e2e
}  // namespace qm::test
