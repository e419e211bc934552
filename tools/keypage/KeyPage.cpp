// Writes the keyboard help page (Info/Help/Zepa_Keyboard.htm) from the main window itself: every menu
// item that has keys, read from a main window built off-screen, and the keys the window handles on its
// own. Run at build time, so the page always lists the keys of the program it ships with.
//
//     zepa-keypage OUTPUT.htm

#include "core/platform/Clock.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "gui/MainKeyTable.h"
#include "gui/TMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a session and main window against a scripted UI, a fake clock and a temporary directory,
// then walks the window's menu bar depth-first so that every visible item with keys becomes a row
// labelled with its menu path. The window is destroyed before the fixed key table is added as a
// second list of rows. Both lists become escaped HTML tables in one string, written through
// QSaveFile, which replaces the output only when the whole write commits.
struct Row {
    QString item, keys;
};

// Cuts the text at the first tab, which drops the keys shown there. It then removes mnemonic
// ampersands but keeps a doubled one as a literal ampersand, by parking "&&" as \x01 first: "Save
// &&Exit\tCtrl+Q" becomes "Save &Exit" and "&Open" becomes "Open".
QString Caption(const QAction* action)
{
    QString text = action->text();
    text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

// The keys of an item: its shortcut, or the keys shown after a tab when another item holds them.
QString Keys(const QAction* action)
{
    // A real shortcut takes precedence over the tab text; PortableText gives the same key names,
    // such as "Ctrl+S", on every platform.
    if (!action->shortcut().isEmpty())
        return action->shortcut().toString(QKeySequence::PortableText);
    const qsizetype tab = action->text().indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : action->text().mid(tab + 1).trimmed();
}

// A hidden item or a separator adds no row, but a hidden item's submenu is still walked. Nested
// items extend the path with an arrow, for example "File → Recent → Clear".
void Collect(const QMenu* menu, const QString& path, QList<Row>& rows)
{
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString item = path + QStringLiteral(" \u2192 ") + Caption(action);
        const QString keys = Keys(action);
        if (!keys.isEmpty() && action->isVisible())
            rows.append({item, keys});
        if (action->menu())
            Collect(action->menu(), item, rows);
    }
}

// Only the cells are escaped, so an ampersand or angle bracket in a caption or key stays text,
// while the headers are inserted as given.
QString Table(const QString& first, const QString& second, const QList<Row>& rows)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th>%1</th><th>%2</th></tr>\n")
                       .arg(first, second);
    for (const Row& row : rows)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(row.keys.toHtmlEscaped(), row.item.toHtmlEscaped());
    return html + QStringLiteral("</table>\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zepa-keypage OUTPUT.htm\n");
        return 2;
    }
    // This must be set before QApplication is constructed, so no display is needed at build time.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both directory arguments of Session point into this directory, which is deleted when root
    // goes out of scope at the end of main.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "zepa-keypage: no temporary directory\n");
        return 1;
    }
    const std::string dir = root.path().toStdString() + "/";
    zepa::ScriptedUi ui;
    zepa::FakeClock clock;
    QList<Row> menuRows;
    {
        zepa::Session session(ui, clock, dir, dir, 1280);
        zepa::gui::TMain window(session, ui);
        for (const QAction* action : window.menuBar()->actions())
            if (action->menu())
                Collect(action->menu(), Caption(action), menuRows);
    }
    QList<Row> windowRows;
    for (const zepa::gui::MainKeyRow& row : zepa::gui::kMainKeyRows)
        windowRows.append({QString::fromUtf8(row.action), QString::fromUtf8(row.keys)});

    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Keyboard shortcuts</title>\n</head>\n"
        "<body>\n<h1>Keyboard shortcuts</h1>\n"
        "<p>Many commands of ZEPA have a key, and the most used ones a single letter or digit. The keys work in the "
        "main window and in every debug window; while a dialog is open they go to the dialog.</p>\n"
        "<h2 id=\"menus\">Menu commands</h2>\n");
    html += Table(QStringLiteral("Keys"), QStringLiteral("Menu command"), menuRows);
    html += QStringLiteral("<h2 id=\"window\">Keys of the main window</h2>\n");
    html += Table(QStringLiteral("Keys"), QStringLiteral("Action"), windowRows);
    html += QStringLiteral("<p class=\"see\">See also: <a href=\"Zepa_Toolbar.htm\">Tool bar</a>, "
                           "<a href=\"General_Debugging.htm\">Debugging</a>, <a href=\"Index.htm\">ZEPA Help</a></p>\n"
                           "</body>\n</html>\n");

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    // If open, write or commit fails, the existing output file is left unchanged and the program
    // exits with 1, apart from the 2 used for a usage error.
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "zepa-keypage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
