#pragma once
// Small helpers the login pages share.

#include <memory>
#include <string>

#include <boost/any.hpp>

#include "base/ccTypes.h"
#include "gui/CheckBox.h"

class GUILabel;

namespace Modules::Login::Page::Helpers {

/// The getter's value; the fallback when the record holds the field with another type.
template <class Getter>
auto fieldOr(Getter getter, decltype(getter()) fallback) -> decltype(getter()) {
    try {
        return getter();
    } catch (const boost::bad_any_cast&) {
        return fallback;
    }
}

/// A label of the text in the font, wrapped at the width, in the colour.
std::shared_ptr<GUILabel> createLabel(const std::string& text, const std::string& font, int width,
                                      const cocos2d::ccColor3B& colour, int alignment = 0);

/// True when the consent box is ticked; otherwise the alert that consent is required, and false.
bool checkAgreement(const std::shared_ptr<Gui::Default::CheckBox>& agreement);

/// The name of the shard with the code in the shard directory; empty when it lacks it.
std::string shardName(const std::string& code);

}  // namespace Modules::Login::Page::Helpers
