#pragma once
// The round portrait's pictures: the avatar circle's ring, the busts the portrait is composed on
// and the head frames ("<stem>_head_02.png") of the looks laid over a bust.
//
// The client draws the circle, the bust and the head frames at one scale: the bust, cut to the
// mask's disc, fills the circle's middle, and a 38 x 50 window of a look's head frame (from x 50,
// y 20 for a man, from x 44, y 34 for a woman) lies over it so that the head frame's point (x, y)
// falls on the bust's point (x - 37, y - 23) for a man and (x - 33, y - 33) for a woman. A look
// serves both genders with one head frame: a woman's bust holds its head 4 to the right and 10
// higher than a man's, and each head frame draws its hair or helmet about kHeadFrameHead.

#include "devserver/content/IconShapes.h"
#include "devserver/content/PictureArt.h"

namespace qm::devcontent {

/// The avatar circle ("toppanel/avatarCircle.png") and the busts: kPortraitSide square.
constexpr int kPortraitSide = 64;
/// The opponent's round frame over his avatar circle ("toppanel/avatarFrame.png"): a ring at its
/// rim as wide as the circle's ring and the frame's margin round the circle together.
constexpr int kPortraitFrameSide = 70;
/// The ring's width at the circle's rim; inside it the circle is see-through.
constexpr int kPortraitRingWidth = 4;
/// The mask ("toppanel/avatar_mask.png"), an opaque disc kPortraitMaskSide across: the client draws
/// the bust at twice its size under it and the result at half, so the bust shows within a radius of
/// a quarter of the mask's side about its centre, clear of the ring (the gauge under the circle
/// shows between the two).
constexpr int kPortraitMaskSide = 96;

struct PortraitPoint {
    double x, y;
};
/// The head frames' size and the point of the face's centre in them.
constexpr int kHeadFrameWidth = 100;
constexpr int kHeadFrameHeight = 100;
constexpr PortraitPoint kHeadFrameHead{67, 57};
/// The face's centre on a man's and on a woman's bust (kHeadFrameHead seen through each gender's
/// window) and its half width and half height.
constexpr PortraitPoint kMaleBustHead{kHeadFrameHead.x - 37, kHeadFrameHead.y - 23};
constexpr PortraitPoint kFemaleBustHead{kHeadFrameHead.x - 33, kHeadFrameHead.y - 33};
constexpr double kFaceHalfWidth = 11;
constexpr double kFaceHalfHeight = 13;
/// The face's skin: the tint new characters wear ("#F1C27D").
constexpr IconInk kBustSkin{241, 194, 125};

/// A ring `width` wide at the picture's rim: metal with its light on the upper left, a dark rim on
/// both edges, see-through inside.
Art portraitRingArt(IconInk metal, int width = kPortraitRingWidth);
/// A bust on a ground of the armour's shade: the shoulders in the armour, the neck, the ears and
/// the face (eyes, brows, nose, mouth) in kBustSkin, bald (the looks bring the hair); a woman's
/// shoulders narrower, her lips red and a necklace; as many studs on the collar as the stage.
Art bustArt(IconInk armour, bool female, int stage);

/// What a look's head frame draws over the head.
enum class HeadLook { ShortHair, Braid, Mohawk, LeatherHelmet, GuardHelmet };
/// The head frame of the look on a transparent field: hair light grey (the client paints it in the
/// hair colour), helmets in their own colours. Everything lies inside both genders' windows.
Art headFrameArt(HeadLook look);

}  // namespace qm::devcontent
