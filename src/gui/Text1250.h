#pragma once
// Core keeps its texts as Windows-1250 byte strings; Qt draws Unicode. These convert at the border.

#include <QString>

#include <string>

namespace zepa::gui {

QString FromWin1250(const std::string& bytes);

// Characters that Windows-1250 cannot hold become '?'.
std::string ToWin1250(const QString& text);

// A message text for a dialog: Windows-1250 converted and the "\r\n" / "\r" line breaks of core turned
// into the '\n' that Qt lays out.
QString MessageText(const std::string& bytes);

// A caption, name or other text constant of the program.
inline QString Text(const char* text)
{
    return FromWin1250(text);
}

}  // namespace zepa::gui
