#pragma once
// Record of the static table "introVideos" (id-keyed; the id is the table key only).

#include "core/props/PropertyBag.h"

namespace core {
class Amf;
}

struct IntroVideo {
    enum Field : PropertyBag::Field {
        kTitle = 0,         // "title", text
        kVideoDesktop = 1,  // "videoDesktop", text: the intro video's resource path
    };

    IntroVideo() = default;
    explicit IntroVideo(const core::Amf& element);

    PropertyBag m_fields;
};
