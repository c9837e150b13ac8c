/*
 * Fills the record's two text slots from one AMF table element.
 */
#include "data/IntroVideo.h"

#include "core/amf/Amf.h"

IntroVideo::IntroVideo(const core::Amf& element) {
    PropertyBag::readString(m_fields, element, kTitle, "title");
    PropertyBag::readString(m_fields, element, kVideoDesktop, "videoDesktop");
}
