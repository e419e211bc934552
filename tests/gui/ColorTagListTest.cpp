// The colour-tag list draws what the tags say: both tag cases give the same colour, text before the first
// tag has the list's colour, and tabs stop every 8 cells.

#include "gui/ColorTagList.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <string>
#include <vector>

namespace zepa::gui {

namespace {

QImage Drawn(const std::string& line)
{
    ColorTagList list;
    list.resize(300, 60);
    list.SetColors(Qt::white, Qt::black);
    list.SetLines({line});
    list.show();
    return list.viewport()->grab().toImage();
}

bool HasPixel(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

}  // namespace

class ColorTagListTest : public QObject {
    Q_OBJECT

private slots:
    void BothTagCasesDrawTheSameColour()
    {
        const QImage lower = Drawn("<c:$FF0000>MMMM");
        const QImage upper = Drawn("<C:$FF0000>MMMM");
        QCOMPARE(lower, upper);
        QVERIFY(HasPixel(lower, qRgb(0, 0, 255)));  // blue first in the tag: $FF0000 is blue
        QVERIFY(!HasPixel(lower, qRgb(255, 0, 0)));
        QVERIFY(HasPixel(Drawn("<c:$0000FF>MMMM"), qRgb(255, 0, 0)));
        QVERIFY(HasPixel(Drawn("MMMM"), qRgb(0, 0, 0)));  // no tag: the list's text colour
    }

    void TabsStopEveryEightCells()
    {
        ColorTagList list;
        list.SetLines({"a\tb", "<c:$000000>abc<c:$0000FF>\tx", "12345678\ty"});
        QCOMPARE(list.DisplayText(0), QStringLiteral("a       b"));
        QCOMPARE(list.DisplayText(1), QStringLiteral("abc     x"));
        QCOMPARE(list.DisplayText(2), QStringLiteral("12345678        y"));
    }

    void SelectionAndPatchedLines()
    {
        ColorTagList list;
        list.SetLines({"one", "two", "three"});
        QCOMPARE(list.CurrentRow(), -1);
        list.SelectRow(2);
        QCOMPARE(list.CurrentRow(), 2);
        list.Model()->MutableLines()[1] = "<c:$0000FF>TWO";
        list.Model()->LinesChanged({1});
        QCOMPARE(list.DisplayText(1), QStringLiteral("TWO"));
        QCOMPARE(list.CurrentRow(), 2);
        list.SelectRow(-1);
        QCOMPARE(list.CurrentRow(), -1);
    }

    void NewLinesThatDifferInAFewRowsChangeInPlace()
    {
        ColorTagList list;
        std::vector<std::string> lines(100, "line");
        lines[50] = "the widest line";
        list.SetLines(lines);
        const int widest = list.Model()->WidestLine();
        QCOMPARE(widest, 15);
        list.SelectRow(7);

        QSignalSpy resets(list.Model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(list.Model(), &QAbstractItemModel::dataChanged);
        lines[3] = "<c:$0000CC>line";  // a PC mark moves: same text, another colour
        lines[4] = "a line longer than any other";
        list.SetLines(lines);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(list.Lines(), lines);
        QCOMPARE(list.CurrentRow(), -1);  // as after any new text
        QCOMPARE(list.Model()->WidestLine(), 28);

        // The widest line getting narrower is measured again.
        lines[4] = "line";
        list.SetLines(lines);
        QCOMPARE(list.Model()->WidestLine(), widest);

        // Many changed rows, or another number of rows, are a new text.
        for (std::size_t i = 0; i < 40; ++i)
            lines[i] = "other";
        list.SetLines(lines);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(list.Lines(), lines);
        lines.pop_back();
        list.SetLines(lines);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(list.LineCount(), 99);
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::ColorTagListTest)
#include "ColorTagListTest.moc"
