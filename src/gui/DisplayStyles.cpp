/*
 * Builds the fonts and colours of the source code, program memory and console windows. DisplayFont
 * keeps the asked family only when the system has it and it is fixed-pitch, and otherwise takes
 * the system's fixed font at the same size.
 */
#include "gui/DisplayStyles.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace zepa::gui {

namespace {
constexpr const char* kFixedSys = "FixedSys";
constexpr const char* kCourierNew = "Courier New";
constexpr int kListPoints = 9;
constexpr int kConsolePoints = 8;
}  // namespace

QFont DisplayFont(const QString& family, int pointSize)
{
    if (QFontDatabase::hasFamily(family)) {
        QFont font(family, pointSize);
        // A family that exists but is proportional would break the columns, so it falls through to
        // the fixed font too.
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    // Both hints ask font matching to stay with a monospace face should the fixed font be
    // substituted.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

DisplayStyle SourceCodeStyle()
{
    return {DisplayFont(QString::fromLatin1(kFixedSys), kListPoints), QColor(0xA6, 0xCA, 0xF0), QColor(Qt::black)};
}

DisplayStyle ProgramMemoryStyle()
{
    return {DisplayFont(QString::fromLatin1(kFixedSys), kListPoints), QColor(0xC0, 0xDC, 0xC0), QColor(Qt::black)};
}

DisplayStyle ConsoleStyle()
{
    return {DisplayFont(QString::fromLatin1(kCourierNew), kConsolePoints), QColor(0x00, 0x40, 0x40),
            QColor(0x00, 0xFF, 0x00)};
}

}  // namespace zepa::gui
