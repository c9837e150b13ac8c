/*
 * Turns a parameter set into an action button: an icon, a labelled outer button or a bare area.
 * create runs init and then setup, which keeps the parameters for isDefault and the cell's code to
 * read later.
 */
#include "gui/cells/GUICellButton.h"

#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"

GUICellButton::GUICellButton() = default;
GUICellButton::~GUICellButton() = default;

std::shared_ptr<GUICellButton> GUICellButton::create(const core::Amf& params) {
    auto button = std::make_shared<GUICellButton>();
    button->init();
    button->setup(params);
    return button;
}

bool GUICellButton::isDefault() const {
    return m_params.hasKey("default") && m_params.get("default").toBool();
}

void GUICellButton::setup(const core::Amf& params) {
    m_params = params;
    removeAllChildren(true);
    const std::string icon = params.hasKey("icon") ? params.get("icon").toString() : std::string();
    // Read whether or not there is an icon, so an outer icon button is still placed outside the
    // frame.
    m_outer = params.hasKey("outer") && params.get("outer").toBool();
    if (!icon.empty()) {
        auto child = GUISpriteButton::create(icon);
        setSize(child->getWidth(), child->getHeight());
        addChild(child, 0.f, 0);
    } else if (m_outer) {
        const std::string color = params.hasKey("color") ? params.get("color").toString() : std::string();
        auto child = GUIFrameButton::createWithLabel(
            params.get("title").toString(), cocos2d::ccColor3B{255, 255, 255},
            "static/data/font/small_gradient.fnt", "static/data/gui/cells/cellButton" + color + "_");
        if (!child) return;
        // The width is applied before the size is copied, so the button takes the child's final
        // width.
        if (params.hasKey("width")) child->setWidth(params.get("width").toInt());
        setSize(child->getWidth(), child->getHeight());
        addChild(child, 0.f, 0);
    } else {
        // No child is added: the button is just an area of the given size.
        setSize(params.get("width").toInt(), params.get("height").toInt());
    }
}
