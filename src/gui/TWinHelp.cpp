/*
 * Runs the help window: HelpBrowser loads the pages of the help folder through QTextBrowser and
 * fills the build placeholders into each HTML page it loads, and TWinHelp wraps it with back,
 * forward, index and search controls. ShowTopic turns a topic into folder_ + topic + ".htm", and
 * CurrentTopic turns the shown page back into that topic. Search reads every .htm page in the
 * folder, matches the word against the page's plain text and fills the hidden result list.
 * Selecting a row goes through ShowResult to ShowTopic and then highlights the searched word,
 * which searched_ keeps between the two.
 */
#include "gui/TWinHelp.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#ifndef ZEPA_VERSION
// A build that does not define the version gets this text, which Version returns and the pages
// show.
#define ZEPA_VERSION "unknown"
#endif

namespace zepa::gui {

namespace {

// Help pages are small; a larger file in the folder is not a page of ours.
constexpr qint64 kMaxPageSize = 1024 * 1024;

// Returns an empty string for a missing path, a directory, a file over kMaxPageSize or one that
// cannot be opened, so Search treats such an entry as a page without the word.
QString ReadPage(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxPageSize || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString PageTitle(const QString& text, const QString& fallback)
{
    // Non-greedy and dot-matches-all, so a title split over lines is found and the match stops at
    // the first closing tag; it is built once and reused for every page.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : fallback;
}

// Matching runs on the rendered text, so tag names, attributes and other markup never count as
// hits for a searched word.
QString PlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

}  // namespace

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Only HTML pages are rewritten; images, style sheets and resources that failed to load pass
    // through unchanged.
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource || !resource.isValid())
        return resource;
    // The base class may hand back a file's content as raw bytes or as a string; both become one
    // QString, with bytes read as UTF-8.
    QString text = resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray())
                                                               : resource.toString();
    // The values are HTML-escaped so a character such as < in them shows as text; this runs on
    // every load, so pages reached by links and history are filled as well.
    text.replace(QStringLiteral("@ZEPA_VERSION@"), TWinHelp::Version().toHtmlEscaped());
    text.replace(QStringLiteral("@ZEPA_BUILD_DATE@"), TWinHelp::BuildDate().toHtmlEscaped());
    text.replace(QStringLiteral("@ZEPA_LICENCE@"), TWinHelp::Licence().toHtmlEscaped());
    return text;
}

TWinHelp::TWinHelp(const QString& folder, QWidget* parent) : QWidget(parent, Qt::Window), folder_(folder)
{
    setObjectName(QStringLiteral("TWinHelp"));
    setWindowTitle(QStringLiteral("ZEPA Help"));
    resize(760, 560);

    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("BtnHelpBack"));
    back_->setText(QStringLiteral("< &Back"));
    back_->setEnabled(false);
    forward_ = new QToolButton(this);
    forward_->setObjectName(QStringLiteral("BtnHelpForward"));
    forward_->setText(QStringLiteral("&Forward >"));
    forward_->setEnabled(false);
    auto* index = new QToolButton(this);
    index->setObjectName(QStringLiteral("BtnHelpIndex"));
    index->setText(QStringLiteral("&Index"));
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("EditHelpSearch"));
    searchText_->setPlaceholderText(QStringLiteral("Search the help"));
    auto* search = new QPushButton(QStringLiteral("&Search"), this);
    search->setObjectName(QStringLiteral("BtnHelpSearch"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(index);
    bar->addStretch(1);
    bar->addWidget(searchText_, 2);
    bar->addWidget(search);

    splitter_ = new QSplitter(this);
    results_ = new QListWidget(splitter_);
    results_->setObjectName(QStringLiteral("ListHelpResults"));
    results_->hide();
    browser_ = new HelpBrowser(splitter_);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setSearchPaths({folder_});
    // Links to other sites go to the desktop's browser, not into the help window.
    browser_->setOpenExternalLinks(true);
    splitter_->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter_, 1);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // The buttons follow the browser's history, so each is enabled only while there is a page to
    // go to.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(index, &QToolButton::clicked, this, [this] { ShowTopic(QStringLiteral("Index")); });
    connect(search, &QPushButton::clicked, this, [this] { Search(searchText_->text()); });
    connect(searchText_, &QLineEdit::returnPressed, this, [this] { Search(searchText_->text()); });
    connect(results_, &QListWidget::currentRowChanged, this, &TWinHelp::ShowResult);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(QStringLiteral("ZEPA Help - ") + browser_->documentTitle());
    });
}

void TWinHelp::ShowTopic(const QString& topic)
{
    // folder_ ends in a slash, so the topic Index gives <folder>Index.htm.
    const QString path = folder_ + topic + QStringLiteral(".htm");
    if (!QFileInfo(path).isFile()) {
        browser_->setHtml(QStringLiteral("<h1>No help page</h1><p>The help has no page for \"%1\":<br>%2</p>")
                              .arg(topic.toHtmlEscaped(), path.toHtmlEscaped()));
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(path));
}

QString TWinHelp::CurrentTopic() const
{
    // A followed link may be relative to the page it was on; the page's file name is the topic.
    const QString file = browser_->source().path();
    // completeBaseName drops only the last suffix, so a source ending in Index.htm gives Index;
    // with no source the topic is empty.
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

int TWinHelp::Search(const QString& word)
{
    const QString needle = word.trimmed();
    // Signals are blocked so that clearing the list does not report a row change to ShowResult.
    results_->blockSignals(true);
    results_->clear();
    results_->blockSignals(false);
    // Set before the early return, so a blank search also forgets the previous word.
    searched_ = needle;
    if (needle.isEmpty()) {
        results_->hide();
        return 0;
    }
    const QStringList pages = QDir(folder_).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        const QString text = ReadPage(folder_ + page);
        if (!PlainText(text).contains(needle, Qt::CaseInsensitive))
            continue;
        // The row shows the page's title, or its file name when it has none; the role data holds
        // the topic that ShowResult passes to ShowTopic.
        auto* item = new QListWidgetItem(PageTitle(text, page), results_);
        item->setData(Qt::UserRole, QFileInfo(page).completeBaseName());
    }
    if (results_->count() == 0) {
        results_->addItem(QStringLiteral("Nothing found for \"%1\".").arg(needle));
        // The placeholder row has no flags, so it cannot be selected, and it has no topic, so
        // ShowResult ignores it; the count returned is still 0.
        results_->item(0)->setFlags(Qt::NoItemFlags);
        ShowResults();
        return 0;
    }
    ShowResults();
    // Selecting row 0 emits currentRowChanged, which shows the first page through ShowResult.
    results_->setCurrentRow(0);
    return results_->count();
}

void TWinHelp::ShowResults()
{
    results_->show();
    // The list starts hidden, so the splitter gave it no room; give it a quarter of the width.
    if (splitter_->sizes().value(0) == 0) {
        // Before layout the splitter may report a tiny width, so at least 400 is shared out: 800
        // gives 200 and 600, while anything under 400 gives 100 and 300.
        const int width = std::max(splitter_->width(), 400);
        splitter_->setSizes({width / 4, width - width / 4});
    }
}

void TWinHelp::ShowResult(int row)
{
    const QListWidgetItem* item = row >= 0 ? results_->item(row) : nullptr;
    // Row -1 (no selection) and rows without a topic, such as the nothing-found row, show nothing.
    if (!item || item->data(Qt::UserRole).toString().isEmpty())
        return;
    ShowTopic(item->data(Qt::UserRole).toString());
    if (!searched_.isEmpty())
        browser_->find(searched_);
}

QString TWinHelp::Version()
{
    return QStringLiteral(ZEPA_VERSION);
}

QString TWinHelp::BuildDate()
{
    // __DATE__ is "Mmm dd yyyy", the day padded with a blank.
    const QDate date = QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // If parsing fails, the compiler's date string is shown as it is.
    return date.isValid() ? date.toString(Qt::ISODate) : QString::fromLatin1(__DATE__);
}

QString TWinHelp::Licence()
{
    // The project has not published licence terms of its own; the README is where they will be.
    return QStringLiteral("see the README");
}

}  // namespace zepa::gui
