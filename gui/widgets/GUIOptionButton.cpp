/*
 * Builds an option button from two tileset faces, normal and chosen, with a centred title label on
 * top. The constructor only stores the title and style; init() builds the faces and label from
 * them and leaves both faces hidden. load() then shows the normal face, and each selection change
 * swaps the two. Pressing and disabling leave the swap alone and change only the faces' tint and
 * opacity.
 */
#include "gui/widgets/GUIOptionButton.h"

#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

namespace {

const std::string kButtons = "static/data/gui/tilesets/general/buttons/";

}  // namespace

GUIOptionButton::GUIOptionButton(const std::string& title, int width, bool lightStyle)
    : GUIOptionItem(width, 0), m_lightStyle(lightStyle) {
    // The label does not exist yet; init() reads this stored title when it creates one.
    GUIOptionItem::setTitle(title);
}

GUIOptionButton::~GUIOptionButton() = default;

std::shared_ptr<GUIOptionButton> GUIOptionButton::create(const std::string& title, int width,
                                                         bool lightStyle) {
    auto button = std::make_shared<GUIOptionButton>(title, width, lightStyle);
    button->init();
    return button;
}

void GUIOptionButton::init() {
    GUIOptionItem::init();
    const std::string normal =
        kButtons + (m_lightStyle ? "btn_light_yellow_shadow_h34_" : "btn_yellow_gradient_");
    const std::string chosen =
        kButtons + (m_lightStyle ? "btn_light_green_pressed_h34_" : "btn_light_green_");
    auto normalFace = Tileset::create(kNormalFace, normal, 8);
    addDecoration(normalFace);
    addDecoration(Tileset::create(kChosenFace, chosen, 8));
    hideDecoration(kNormalFace);
    hideDecoration(kChosenFace);
    // The constructor passed height 0, so the normal face's borders give the button its height;
    // without that face it is not set here.
    if (normalFace) setHeight(normalFace->getBordersHeight());
    m_label = GUILabel::create(GUIOptionItem::getTitle(), "static/data/font/normal_bold.fnt", 0, 0, false);
    m_label->setColor(Gui::getNamedColor("standart"));
    addChild(m_label, 0.f, 0);
    setLayoutAlign(Gui::Units::kCentre);
    setLayout(kLayoutHorizontal, 0);
}

// Decorations that are empty or not a Tileset fail the cast and are skipped.
template <class F>
void GUIOptionButton::forEachFace(F f) {
    for (const auto& entry : getDecorations())
        if (auto* face = dynamic_cast<Tileset*>(entry.second.get())) f(*face);
}

void GUIOptionButton::setInteractive(bool on) {
    GUIOptionItem::setInteractive(on);
    // Reads the state back from the base instead of trusting the argument; 128 of 255 is about
    // half opacity.
    const int opacity = isInteractive() ? 255 : 128;
    forEachFace([opacity](Tileset& face) { face.setOpacity(opacity, false); });
}

void GUIOptionButton::setPressed(bool on) {
    GUIOptionItem::setPressed(on);
    const cocos2d::ccColor3B tint =
        isPressed() ? cocos2d::ccColor3B{192, 192, 192} : cocos2d::ccColor3B{255, 255, 255};
    forEachFace([&tint](Tileset& face) { face.setColor(tint); });
}

void GUIOptionButton::setTitle(const std::string& title) {
    GUIOptionItem::setTitle(title);
    // Before init() there is no label, so only the stored title changes.
    if (m_label) m_label->setText(title);
}

const std::string& GUIOptionButton::getTitle() const {
    return GUIOptionItem::getTitle();
}

void GUIOptionButton::onSelectionChanged(bool selected) {
    if (selected) {
        showDecoration(kChosenFace);
        hideDecoration(kNormalFace);
    } else {
        showDecoration(kNormalFace);
        hideDecoration(kChosenFace);
    }
}

void GUIOptionButton::load() {
    // Starts from the unselected look, since init() hid both faces.
    onSelectionChanged(false);
}

void GUIOptionButton::unload() {
    removeAllChildren(true);
}
