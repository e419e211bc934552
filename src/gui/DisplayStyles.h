#pragma once
// The default fonts and colours of the source code, program memory and console windows. The fonts the
// windows were designed for are Windows fonts; where Linux lacks them a fixed-width font takes their
// place, so columns still line up.

#include <QColor>
#include <QFont>

namespace zepa::gui {

struct DisplayStyle {
    QFont font;
    QColor background;
    QColor text;
};

// A font of that family and size when the system has it; a fixed-width font of the size otherwise
// ("FixedSys" and "Courier New" are not found on Linux).
QFont DisplayFont(const QString& family, int pointSize);

DisplayStyle SourceCodeStyle();     // "FixedSys" 9 pt, black on RGB A6 CA F0
DisplayStyle ProgramMemoryStyle();  // "FixedSys" 9 pt, black on RGB C0 DC C0
DisplayStyle ConsoleStyle();        // "Courier New" 8 pt, green RGB 00 FF 00 on RGB 00 40 40

}  // namespace zepa::gui
