/*
 * Builds a horizontal row of an icon followed by a number label. The label starts empty, so no
 * number shows until the first setValue call.
 */
#include "world/widgets/GUIExp.h"

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"

GUIExp::GUIExp(bool big, const std::string& fontPath) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    auto icon = GUILazySprite::create(
        big ? "static/data/gui/icons/expIconBig.png" : "static/data/gui/icons/expIcon.png", 0.f);
    m_label = GUILabel::create("", fontPath, 0, 0, false);
    m_label->setColor(cocos2d::ccColor3B{64, 64, 64});
    addChild(icon);
    addChild(m_label);
}

GUIExp::~GUIExp() = default;

std::shared_ptr<GUIExp> GUIExp::create(bool big) {
    return create(big, big ? "static/data/font/large_bold.fnt" : "static/data/font/normal_bold.fnt");
}

std::shared_ptr<GUIExp> GUIExp::create(bool big, const std::string& fontPath) {
    // The constructor adds the children but does not call init, so make_shared alone is not
    // enough; init runs once the shared_ptr owns the object.
    auto exp = std::make_shared<GUIExp>(big, fontPath);
    exp->init();
    return exp;
}

void GUIExp::setValue(int value) {
    if (m_label) m_label->setText(Utils::intToString(value));
}
