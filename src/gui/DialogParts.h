#pragma once
// Small pieces the modal dialogs build themselves from.

#include "gui/Text1250.h"

#include <QPushButton>

namespace zepa::gui {

// A push button found by its object name, which Enter does not press unless it is the default one.
inline QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(Text(caption), parent);
    button->setObjectName(Text(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace zepa::gui
