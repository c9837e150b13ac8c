/*
 * Anchors the virtual destructor that lets views be deleted through this base.
 */
#include "gui/widgets/GUIWebViewBase.h"

Detail::GUIWebViewBase::~GUIWebViewBase() = default;
