/*
 * A modal chooser of kButtons stacked buttons. Ask puts one of two caption tables on the buttons,
 * sizes the box for that table, clears the answer and runs exec. A pressed button stores its
 * 1-based number and accepts, so Ask returns 1..4, or 0 when the box was closed in another way.
 */
#include "gui/TUniButtonBox.h"

#include "core/session/ProjectTexts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

using Captions = std::array<const char*, TUniButtonBox::kButtons>;

// Ask's answer is the index in the table plus one: here 1 is the example and 4 is quit.
constexpr Captions kStartUpCaptions = {prjtexts::kUseExample, prjtexts::kOpenExisting, prjtexts::kCreateNew,
                                       prjtexts::kQuitZepa};
// The fourth button has nothing to do here.
constexpr Captions kAfterFailedLoadCaptions = {prjtexts::kOpenExisting, prjtexts::kCreateNew, prjtexts::kQuitZepa,
                                               ""};

}  // namespace

TUniButtonBox::TUniButtonBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TUniButtonBox"));
    setWindowTitle(QString::fromLatin1(prjtexts::kChooserCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kButtons; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->setAutoDefault(false);
        layout->addWidget(button);
        // Each button captures its own i, so the third button stores 3 and closes the box through
        // accept.
        connect(button, &QPushButton::clicked, this, [this, i] {
            answer_ = i + 1;
            accept();
        });
        buttons_[static_cast<std::size_t>(i)] = button;
    }
}

void TUniButtonBox::Configure(Configuration configuration)
{
    const bool startUp = configuration == Configuration::StartUp;
    const Captions& captions = startUp ? kStartUpCaptions : kAfterFailedLoadCaptions;
    for (int i = 0; i < kButtons; ++i) {
        QPushButton* button = buttons_[static_cast<std::size_t>(i)];
        button->setText(QString::fromLatin1(captions[static_cast<std::size_t>(i)]));
        // An empty caption hides and disables its button, so AfterFailedLoad shows three buttons
        // and never answers 4.
        const bool used = captions[static_cast<std::size_t>(i)][0] != '\0';
        button->setEnabled(used);
        button->setVisible(used);
    }
    setFixedSize(kWidth, startUp ? kStartUpHeight : kAfterFailedLoadHeight);
}

int TUniButtonBox::Ask(Configuration configuration)
{
    Configure(configuration);
    // Cleared before exec, so closing the box without a button gives 0 and not the answer of the
    // previous run.
    answer_ = 0;
    buttons_[0]->setFocus();
    exec();
    return answer_;
}

}  // namespace zepa::gui
