#pragma once
// The help window: the pages of Info/Help/ in a browser of our own, with back and forward through the
// pages read, the index page, and a search over all pages. A desktop HTML viewer may be missing, so the
// help does not depend on one.

#include <QString>
#include <QTextBrowser>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QSplitter;
class QToolButton;

namespace zepa::gui {

// Shows the pages with the program's version, build date and licence filled in where a page asks for
// them (@ZEPA_VERSION@, @ZEPA_BUILD_DATE@, @ZEPA_LICENCE@).
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class TWinHelp : public QWidget {
    Q_OBJECT

public:
    // `folder` is the help folder with its trailing slash.
    explicit TWinHelp(const QString& folder, QWidget* parent = nullptr);

    // Shows the page of `topic`; a topic without a page says so in the window.
    void ShowTopic(const QString& topic);
    // Lists the pages that contain `word` (case ignored) and shows the first, the word selected.
    // Returns the number of pages found.
    int Search(const QString& word);

    QString CurrentTopic() const;
    QTextBrowser* Browser() const { return browser_; }
    QListWidget* Results() const { return results_; }

    static QString Version();
    static QString BuildDate();
    static QString Licence();

private:
    void ShowResult(int row);
    void ShowResults();

    QString folder_;
    QString searched_;
    HelpBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QListWidget* results_ = nullptr;
    QSplitter* splitter_ = nullptr;
};

}  // namespace zepa::gui
