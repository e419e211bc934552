#include "core/session/SessionTexts.h"
#include "gui/ZepaApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName(QString::fromLatin1(zepa::texts::kApplicationTitle));
    return zepa::gui::RunZepa(argc, argv);
}
