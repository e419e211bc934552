#include "core/session/CommandLine.h"
#include "core/session/SessionTexts.h"
#include "gui/ZepaApp.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Help is printed where it was asked for, before any display is needed.
    for (int i = 1; i < argc; ++i) {
        if (zepa::IsHelpRequest(argv[i])) {
            std::fputs(zepa::CommandLineHelpForTerminal().c_str(), stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName(QString::fromLatin1(zepa::texts::kApplicationTitle));
    return zepa::gui::RunZepa(argc, argv);
}
