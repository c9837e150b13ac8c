#pragma once
// The small arrow buttons of the bank's exchange and credit pages.

#include <memory>

class GUISpriteButton;
class GUIWidget;

/// A small scroll button with the left arrow (mirrored: the right one) that sends `id` to `target`.
std::shared_ptr<GUISpriteButton> createBankArrowButton(GUIWidget* target, int id, bool mirrored);
