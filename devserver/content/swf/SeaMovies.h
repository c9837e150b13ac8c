#pragma once
// The movies of the sea battle: the sea location's front movie (the export "Loc" holding "bg",
// the player's ship side, and "bg_bottom", the enemy's side, with the scene's clips under them),
// the ship movies ("object.obj", looping) and the steering wheel movie ("object.selector", a
// button). Flat shapes in distinct colours, so that pixels tell the parts apart. Positions are
// pixels of the movie's stage, y downwards.

#include <string>

#include "devserver/content/swf/SwfWriter.h"

namespace qm::devcontent {

constexpr int kSeaStageWidth = 1120;
constexpr int kSeaStageHeight = 720;

/// Holes in the movie: player holes 1..kSeaPlayerHoleClips, enemy holes 1..kSeaEnemyHoleClips.
constexpr int kSeaPlayerHoleClips = 5;
constexpr int kSeaEnemyHoleClips = 2;
/// Side in pixels of a hole's "selector" (circle hit area) and of its "obj" fire.
constexpr int kSeaHoleSelectorSide = 50;
/// Frames of a blow and of an enemy shield flash.
constexpr int kSeaBlowFrames = 10;
/// Frames of the wheel's turn under "left" and "right".
constexpr int kSeaWheelTurnFrames = 6;
/// Side of the steering control's wheel and of its buttons.
constexpr int kSeaWheelSide = 120;
constexpr int kSeaSteeringButtonSide = 40;
/// Side of a target, a shield button and a gun's "obj".
constexpr int kSeaButtonSide = 40;

struct SeaPoint {
    int x, y;
};
/// Where the clips lie (translation of the clip in its sprite; "bg" and "bg_bottom" at (0, 0)).
inline SeaPoint seaPlayerHolePosition(int i) { return {160 + 70 * i, 560}; }
inline SeaPoint seaEnemyHolePosition(int i) { return {640 + 70 * i, 240}; }
inline SeaPoint seaPlayerGunPosition(int i) { return {200 + 110 * i, 470}; }
inline SeaPoint seaLowerGunPosition(int i) { return {600 + 110 * i, 300}; }
inline SeaPoint seaEnemyGunPosition(int i) { return {600 + 110 * i, 160}; }
inline SeaPoint seaTargetPosition(int i) { return {620 + 100 * i, 200}; }
inline SeaPoint seaShieldButtonPosition(int i) { return {180 + 100 * i, 640}; }
inline SeaPoint seaShieldPosition(int i) { return {180 + 110 * i, 380}; }
inline SeaPoint seaBlowPosition(int i) { return {560 + 40 * i, 280}; }
constexpr SeaPoint kSeaShipControlPosition{860, 480};
/// Offsets of the control's children in the control clip.
constexpr SeaPoint kSeaWheelOffset{0, 0};
constexpr SeaPoint kSeaLeftButtonOffset{10, -50};
constexpr SeaPoint kSeaRightButtonOffset{90, -50};
constexpr SeaPoint kSeaPlayerLogoPosition{300, 620};
constexpr SeaPoint kSeaEnemyLogoPosition{800, 100};

/// Colours (r, g, b).
struct SeaColour {
    unsigned char r, g, b;
};
constexpr SeaColour kSeaHoleColour{40, 20, 10};
constexpr SeaColour kSeaFireShipColour{250, 120, 0};
constexpr SeaColour kSeaFireSailColour{250, 220, 0};
constexpr SeaColour kSeaSelectorColour{255, 0, 255};
constexpr SeaColour kSeaRepairHintColour{0, 230, 120};
constexpr SeaColour kSeaGunColour{90, 90, 90};
constexpr SeaColour kSeaEnemyGunColour{150, 60, 60};
constexpr SeaColour kSeaTargetColour{220, 0, 0};
constexpr SeaColour kSeaShieldButtonColour{0, 120, 255};
constexpr SeaColour kSeaButtonDownColour{255, 255, 255};
constexpr SeaColour kSeaShieldColour{120, 200, 255};
constexpr SeaColour kSeaBlowColour{255, 60, 200};
constexpr SeaColour kSeaEnemyShieldColour{0, 255, 255};
constexpr SeaColour kSeaWheelColour{140, 90, 40};
constexpr SeaColour kSeaWheelTurnColour{200, 150, 90};
constexpr SeaColour kSeaSteeringColour{60, 160, 60};
constexpr SeaColour kSeaSadarLogoColour{200, 30, 160};
constexpr SeaColour kSeaValorLogoColour{30, 200, 200};
constexpr SeaColour kSeaPlayerShipColour{180, 140, 60};
constexpr SeaColour kSeaEnemyShipColour{60, 60, 160};
constexpr SeaColour kSeaWheelButtonColour{230, 200, 20};

/// Ship movie size: its "object.obj" is a rectangle of this size in the colour.
constexpr int kSeaShipWidth = 420;
constexpr int kSeaShipHeight = 180;
constexpr int kSeaWheelButtonSide = 64;
/// Where the served ship movies place their ships: the enemy's upper and to the right, partly
/// behind the player's.
constexpr SeaPoint kSeaPlayerShipPosition{120, 400};
constexpr SeaPoint kSeaEnemyShipPosition{460, 260};

swftest::Bytes swfSeaBattleMovie();
/// The ship's "obj" lies at `at` in "object" (the scene draws it there).
swftest::Bytes swfSeaShipMovie(const SeaColour& colour, const SeaPoint& at = {0, 0});
swftest::Bytes swfSeaWheelMovie();

}  // namespace qm::devcontent
