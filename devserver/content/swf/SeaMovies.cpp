/*
 * Builds the sea battle scene, a ship and a wheel button as separate movies. Each builder has its
 * own id counter and passes it to the helpers, which define shapes first, then the sprite or
 * button that uses them, and return the new id for the next level up. The scene gathers ids, names
 * and positions in two lists, and holderSprite turns these into layers at the end, with "bg" over
 * "bg_bottom". Positions and sizes stay in pixels until a helper multiplies them into twips.
 */
#include "devserver/content/swf/SeaMovies.h"

#include <vector>

namespace qm::devcontent {

using namespace swftest;

namespace seamovie {

constexpr int kSeaTwips = 20;

// The order matters: the hole pictures are matched to these labels by index, and index 4 is the
// "empty" one.
const char* const kSeaHoleLabels[] = {"damp", "small", "medium", "large", "empty"};
const char* const kSeaGunLabels[] = {"idle", "active", "impact_1", "undershot_1", "overflight_1"};
const char* const kSeaShieldLabels[] = {"active", "empty", "reflect"};

/// SeaIds handed out in order; every definition takes the next one.
class SeaIds {
public:
    // Ids are unique only within one counter, so a movie must use a single SeaIds for all its
    // definitions.
    int next() { return m_next++; }

private:
    int m_next = 1;
};

/// A shape of a rectangle centred on (0, 0) and a one-frame sprite holding it; the sprite's id.
int rectSprite(SwfWriter& w, SeaIds& ids, int width, int height, const SeaColour& c, int x = 0, int y = 0) {
    // The shape is defined before the sprite that places it, since an SWF placement refers to a
    // character already defined.
    const int shape = ids.next();
    w.rectShape(shape, (x - width / 2) * kSeaTwips, (y - height / 2) * kSeaTwips, width * kSeaTwips, height * kSeaTwips,
                Fill::solid(c.r, c.g, c.b));
    const int sprite = ids.next();
    Tags body;
    body.placeAt(1, shape);
    body.showFrame();
    w.sprite(sprite, body);
    return sprite;
}

/// A button showing the up colour, the down colour while pressed, hit on its square.
int buttonOf(SwfWriter& w, SeaIds& ids, int side, const SeaColour& up, const SeaColour& down) {
    const int upShape = ids.next();
    // The half side is cut to whole pixels before the change to twips, so an odd side sits one
    // pixel off centre: 15 runs from -7 to 8.
    w.rectShape(upShape, -side / 2 * kSeaTwips, -side / 2 * kSeaTwips, side * kSeaTwips, side * kSeaTwips,
                Fill::solid(up.r, up.g, up.b));
    const int downShape = ids.next();
    w.rectShape(downShape, -side / 2 * kSeaTwips, -side / 2 * kSeaTwips, side * kSeaTwips, side * kSeaTwips,
                Fill::solid(down.r, down.g, down.b));
    const int button = ids.next();
    SwfWriter::ButtonRecord upRecord;
    // The SWF state flags are 1 for up, 2 for over, 4 for down and 8 for the hit area. The up
    // shape therefore also serves as the mouse-over picture and as the area that takes clicks.
    upRecord.states = 0x1 | 0x2 | 0x8;
    upRecord.id = upShape;
    upRecord.depth = 1;
    SwfWriter::ButtonRecord downRecord;
    // Shown only while pressed; it has the same size as the up shape, so the button changes colour
    // without moving.
    downRecord.states = 0x4;
    downRecord.id = downShape;
    downRecord.depth = 2;
    w.button2(button, {upRecord, downRecord});
    return button;
}

/// A sprite of a clip per label: each labelled frame holds the named children (id, name, x, y).
struct SeaChild {
    // The id must belong to a character that is already defined. The position is in pixels within
    // the labelled sprite, and an empty name stands for an unnamed child.
    int id;
    std::string name;
    int x = 0, y = 0;
};
int labelledSprite(SwfWriter& w, SeaIds& ids, const std::vector<std::pair<std::string, std::vector<SeaChild>>>& frames) {
    Tags body;
    // The number of children the previous frame placed, zero before the first frame.
    std::size_t placed = 0;
    for (const auto& [label, children] : frames) {
        // The display list carries over from frame to frame, so the depths the last frame used are
        // cleared before new children go in. After a hole frame with a picture and an anchor,
        // depths 1 and 2 are removed.
        for (std::size_t d = 0; d < placed; ++d) body.remove(static_cast<int>(d) + 1);
        body.label(label);
        // The list order gives the depth, so a later child covers an earlier one.
        for (std::size_t d = 0; d < children.size(); ++d)
            body.placeAt(static_cast<int>(d) + 1, children[d].id, children[d].x * kSeaTwips, children[d].y * kSeaTwips,
                         children[d].name);
        placed = children.size();
        body.showFrame();
    }
    const int sprite = ids.next();
    w.sprite(sprite, body);
    return sprite;
}

/// A clip of the given frames showing a rectangle that grows frame by frame.
int framesSprite(SwfWriter& w, SeaIds& ids, int frames, int side, const SeaColour& c) {
    std::vector<int> shapes;
    for (int f = 0; f < frames; ++f) {
        // This is half the drawn side. It starts at side / 2 and stays below side: for 10 frames
        // and side 16 it goes from 8 to 15, so the square grows from 16 to 30 pixels. Whole-number
        // division can give neighbouring frames the same size.
        const int s = side / 2 + side * f / (2 * frames);
        const int shape = ids.next();
        w.rectShape(shape, -s * kSeaTwips, -s * kSeaTwips, 2 * s * kSeaTwips, 2 * s * kSeaTwips, Fill::solid(c.r, c.g, c.b));
        shapes.push_back(shape);
    }
    Tags body;
    for (int f = 0; f < frames; ++f) {
        // The first frame has nothing to remove; later ones free depth 1 for the next size.
        if (f > 0) body.remove(1);
        body.placeAt(1, shapes[static_cast<std::size_t>(f)]);
        body.showFrame();
    }
    const int sprite = ids.next();
    w.sprite(sprite, body);
    return sprite;
}

int gunSprite(SwfWriter& w, SeaIds& ids, const SeaColour& c) {
    const int obj = rectSprite(w, ids, kSeaButtonSide, kSeaButtonSide / 2, c);
    std::vector<std::pair<std::string, std::vector<SeaChild>>> frames;
    // The five states share one picture and differ only in their labels, so a jump to any of them
    // finds a frame with an "obj" child.
    for (const char* label : kSeaGunLabels) frames.push_back({label, {{obj, "obj"}}});
    return labelledSprite(w, ids, frames);
}

// One entry of a layer: a defined character, its instance name and its pixel position in that
// layer.
struct SeaPlacement {
    int id;
    std::string name;
    SeaPoint at;
};

// Puts all entries into a single frame with depths rising from 1 in list order, so later entries
// cover earlier ones. The characters must be defined before the call, and the holder takes its own
// id last.
int holderSprite(SwfWriter& w, SeaIds& ids, const std::vector<SeaPlacement>& placements) {
    Tags body;
    int depth = 1;
    for (const SeaPlacement& p : placements) body.placeAt(depth++, p.id, p.at.x * kSeaTwips, p.at.y * kSeaTwips, p.name);
    body.showFrame();
    const int sprite = ids.next();
    w.sprite(sprite, body);
    return sprite;
}

}  // namespace seamovie

using namespace seamovie;

Bytes swfSeaBattleMovie() {
    SwfWriter w(kSeaStageWidth, kSeaStageHeight, 24);
    SeaIds ids;
    // Filled through the whole function and turned into sprites only at the end. The order of the
    // push_back calls is the stacking order within each layer.
    std::vector<SeaPlacement> bg, bottom;

    // Holes: the picture (unnamed) and the anchor child ("dummy1" on the player's hole 1, "mast"
    // elsewhere) in every state.
    const int anchor = rectSprite(w, ids, 4, 4, kSeaHoleColour);
    std::vector<int> holePictures;
    for (int s = 0; s < 5; ++s) {
        // The first four states have sides of 12, 18, 24 and 30 pixels; "empty" keeps a 2 pixel
        // square.
        const int side = s == 4 ? 2 : 12 + 6 * s;
        holePictures.push_back(rectSprite(w, ids, side, side, kSeaHoleColour));
    }
    // Both hole sprites reuse the same five pictures and the same anchor shape. Only the anchor's
    // name differs, and it stands at (8, -8) in each state, so it does not move when the state
    // changes.
    auto holeSprite = [&](const std::string& anchorName) {
        std::vector<std::pair<std::string, std::vector<SeaChild>>> frames;
        for (int s = 0; s < 5; ++s)
            frames.push_back({kSeaHoleLabels[s], {{holePictures[static_cast<std::size_t>(s)], ""}, {anchor, anchorName, 8, -8}}});
        return labelledSprite(w, ids, frames);
    };
    // Two definitions are enough for all holes, since one sprite can be placed many times under
    // different instance names.
    const int firstHole = holeSprite("dummy1");
    const int otherHole = holeSprite("mast");
    for (int i = 1; i <= kSeaPlayerHoleClips; ++i)
        bg.push_back({i == 1 ? firstHole : otherHole, "player_hole_" + std::to_string(i), seaPlayerHolePosition(i)});
    for (int i = 1; i <= kSeaEnemyHoleClips; ++i)
        bottom.push_back({otherHole, "enemy_hole_" + std::to_string(i), seaEnemyHolePosition(i)});

    // Fires: per hole state the flame "obj" and the click area "selector".
    const int selector = rectSprite(w, ids, kSeaHoleSelectorSide, kSeaHoleSelectorSide, kSeaSelectorColour);
    // Each call defines a new flame in its colour, while the selector is shared. The selector
    // comes second in the list and so lies over the flame.
    auto fireSprite = [&](const SeaColour& c) {
        const int flame = rectSprite(w, ids, kSeaHoleSelectorSide / 2, kSeaHoleSelectorSide / 2, c);
        std::vector<std::pair<std::string, std::vector<SeaChild>>> frames;
        for (const char* label : kSeaHoleLabels) frames.push_back({label, {{flame, "obj"}, {selector, "selector"}}});
        return labelledSprite(w, ids, frames);
    };
    // The two fires and the repair hint are placed at the origin of "bg", not at a hole's
    // position.
    bg.push_back({fireSprite(kSeaFireShipColour), "fire_ship", {0, 0}});
    bg.push_back({fireSprite(kSeaFireSailColour), "fire_parus", {0, 0}});
    bg.push_back({framesSprite(w, ids, 10, 16, kSeaRepairHintColour), "repair_hint", {0, 0}});

    // Guns.
    const int playerGun = gunSprite(w, ids, kSeaGunColour);
    const int enemyGun = gunSprite(w, ids, kSeaEnemyGunColour);
    // The names "player_gun_1" to "player_gun_3" occur in both layers at positions of their own.
    // They are kept apart by their parent, so a lookup has to go through "bg" or "bg_bottom".
    for (int i = 1; i <= 3; ++i) {
        bg.push_back({playerGun, "player_gun_" + std::to_string(i), seaPlayerGunPosition(i)});
        bottom.push_back({playerGun, "player_gun_" + std::to_string(i), seaLowerGunPosition(i)});
        bottom.push_back({enemyGun, "enemy_gun_" + std::to_string(i), seaEnemyGunPosition(i)});
    }

    // Targets and shield buttons.
    const int target = buttonOf(w, ids, kSeaButtonSide, kSeaTargetColour, kSeaButtonDownColour);
    const int shieldButton = buttonOf(w, ids, kSeaButtonSide, kSeaShieldButtonColour, kSeaButtonDownColour);
    // Targets go into the lower layer and shield buttons into the upper one; each set of three
    // shares one button definition.
    for (int i = 1; i <= 3; ++i) {
        bottom.push_back({target, "target_" + std::to_string(i), seaTargetPosition(i)});
        bg.push_back({shieldButton, "player_shield_button_" + std::to_string(i), seaShieldButtonPosition(i)});
    }

    // Shields: "active" shows the shield, "reflect" a wider flash, "empty" a sliver.
    const int shieldUp = rectSprite(w, ids, 80, 20, kSeaShieldColour);
    const int shieldFlash = rectSprite(w, ids, 100, 24, kSeaButtonDownColour);
    const int shieldDown = rectSprite(w, ids, 80, 2, kSeaShieldColour);
    // The child is called "obj" in all three states, so its name holds whichever frame is shown.
    const int shield = labelledSprite(
        w, ids, {{"active", {{shieldUp, "obj"}}}, {"empty", {{shieldDown, "obj"}}}, {"reflect", {{shieldFlash, "obj"}}}});
    for (int i = 1; i <= 3; ++i)
        bottom.push_back({shield, "player_shield_" + std::to_string(i), seaShieldPosition(i)});

    // Blows and enemy shield flashes.
    const int blow = framesSprite(w, ids, kSeaBlowFrames, 30, kSeaBlowColour);
    const int enemyShield = framesSprite(w, ids, kSeaBlowFrames, 60, kSeaEnemyShieldColour);
    // For each number the player's and the enemy's blow share both clip and position; the enemy's
    // is placed later and lies on top.
    for (int j = 1; j <= 9; ++j) {
        bottom.push_back({blow, "player_blow_" + std::to_string(j), seaBlowPosition(j)});
        bottom.push_back({blow, "enemy_blow_" + std::to_string(j), seaBlowPosition(j)});
    }
    // Enemy shield flash j stands at the same position as the player's shield j and, being added
    // later, covers it.
    for (int j = 1; j <= 3; ++j)
        bottom.push_back({enemyShield, "enemy_shield_" + std::to_string(j), seaShieldPosition(j)});

    // The steering control.
    const int wheelIdle = rectSprite(w, ids, kSeaWheelSide, kSeaWheelSide, kSeaWheelColour);
    const int wheelTurn = framesSprite(w, ids, kSeaWheelTurnFrames, kSeaWheelSide, kSeaWheelTurnColour);
    const int steering = buttonOf(w, ids, kSeaSteeringButtonSide, kSeaSteeringColour, kSeaButtonDownColour);
    // The buttons are listed again for every state because labelledSprite clears all children
    // between frames; a state without them would lose its steering buttons.
    auto controlFrame = [&](int wheel) {
        return std::vector<SeaChild>{{wheel, "wheel", kSeaWheelOffset.x, kSeaWheelOffset.y},
                                  {steering, "button_left", kSeaLeftButtonOffset.x, kSeaLeftButtonOffset.y},
                                  {steering, "button_right", kSeaRightButtonOffset.x, kSeaRightButtonOffset.y}};
    };
    // Left and right show the same turning clip, so only the label tells the two directions apart.
    bg.push_back({labelledSprite(w, ids, {{"idle", controlFrame(wheelIdle)},
                                          {"left", controlFrame(wheelTurn)},
                                          {"right", controlFrame(wheelTurn)}}),
                  "ship_control", kSeaShipControlPosition});

    // Logos: one unnamed child per faction.
    const int sadar = rectSprite(w, ids, 48, 48, kSeaSadarLogoColour);
    const int valor = rectSprite(w, ids, 48, 48, kSeaValorLogoColour);
    const int logo = labelledSprite(w, ids, {{"sadar", {{sadar, ""}}}, {"valor", {{valor, ""}}}});
    // Both logos are placements of one sprite with a frame per faction, so each can show a
    // different faction.
    bg.push_back({logo, "player_logo", kSeaPlayerLogoPosition});
    bottom.push_back({logo, "enemy_logo", kSeaEnemyLogoPosition});

    // The layers can be built only now, when both lists are complete and all their characters are
    // defined.
    const int bgSprite = holderSprite(w, ids, bg);
    const int bottomSprite = holderSprite(w, ids, bottom);
    // The list order decides what is on top, not the order of definition: "bg_bottom" gets depth 1
    // and "bg" depth 2.
    const int loc = holderSprite(w, ids, {{bottomSprite, "bg_bottom", {0, 0}}, {bgSprite, "bg", {0, 0}}});
    w.exportAssets({{loc, "Loc"}});
    w.showFrame();
    return w.finish();
}

Bytes swfSeaShipMovie(const SeaColour& colour, const SeaPoint& at) {
    SwfWriter w(kSeaStageWidth, kSeaStageHeight, 24);
    SeaIds ids;
    // Two frames, so that the looping clip plays.
    const int shape = ids.next();
    // Unlike the centred rectangles of the scene, the ship is drawn from (0, 0) to the right and
    // down, so the given position is its upper left corner.
    w.rectShape(shape, 0, 0, kSeaShipWidth * kSeaTwips, kSeaShipHeight * kSeaTwips, Fill::solid(colour.r, colour.g, colour.b));
    Tags obj;
    obj.placeAt(1, shape);
    obj.showFrame();
    obj.showFrame();
    const int objSprite = ids.next();
    w.sprite(objSprite, obj);
    // The position is applied to "obj" inside the exported clip, whose own origin stays at (0, 0).
    const int object = holderSprite(w, ids, {{objSprite, "obj", at}});
    w.exportAssets({{object, "object"}});
    w.showFrame();
    return w.finish();
}

Bytes swfSeaWheelMovie() {
    SwfWriter w(kSeaStageWidth, kSeaStageHeight, 24);
    SeaIds ids;
    const int button = buttonOf(w, ids, kSeaWheelButtonSide, kSeaWheelButtonColour, kSeaButtonDownColour);
    // The button is placed directly as "selector" at the origin, with no "obj" child beside it.
    const int object = holderSprite(w, ids, {{button, "selector", {0, 0}}});
    w.exportAssets({{object, "object"}});
    w.showFrame();
    return w.finish();
}

}  // namespace qm::devcontent
