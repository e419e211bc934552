/*
 * A modal dialog with one check box per environment flag, built in the order of
 * EnvironmentFlags(). Index i ties box i, flags[i] and element i of the value arrays together in
 * every loop. Execute loads the project's values, enables each box for the project type and runs
 * the dialog. Accept reads every box back and writes the result through ApplyEnvironmentFlags.
 */
#include "gui/TWinPrjEnvi.h"

#include "core/session/Session.h"
#include "core/settings/BuildOptionTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace t = build_option_texts;

TWinPrjEnvi::TWinPrjEnvi(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TWinPrjEnvi"));
    setWindowTitle(QString::fromLatin1(t::kEnvironmentCaption));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    const auto& flags = EnvironmentFlags();
    // boxes_ has kEnvironmentFlags elements, so the loop fills every slot and FlagBox(i) returns
    // the box for flags[i].
    for (int i = 0; i < kEnvironmentFlags; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(flags[i].caption), this);
        // Named after the project key the box edits.
        box->setObjectName(QStringLiteral("Check") + QString::fromLatin1(flags[i].key));
        boxes_[static_cast<std::size_t>(i)] = box;
        layout->addWidget(box);
    }

    auto* ok = new QPushButton(QString::fromLatin1(t::kOk), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);  // Enter presses OK from every box
    auto* cancel = new QPushButton(QString::fromLatin1(t::kCancel), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* help = new QPushButton(QString::fromLatin1(t::kHelp), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    // Without autoDefault, focusing Help or Cancel does not make it the default button, so Enter
    // keeps pressing OK.
    help->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TWinPrjEnvi::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(t::kEnvironmentHelp);
    });
}

bool TWinPrjEnvi::Execute()
{
    const ProjectSettings& project = session_.Project();
    const auto values = EnvironmentFlagValues(project);
    const auto& flags = EnvironmentFlags();
    for (int i = 0; i < kEnvironmentFlags; ++i) {
        QCheckBox* box = FlagBox(i);
        box->setChecked(values[static_cast<std::size_t>(i)]);
        // A disabled box still shows its value, and Accept still reads it back.
        box->setEnabled(EnvironmentFlagEnabled(flags[i], project.ProjectType));
    }
    // Assumes at least one flag exists.
    FlagBox(0)->setFocus();
    // Only Accept calls accept(), so true means the flags were written.
    return exec() == QDialog::Accepted;
}

void TWinPrjEnvi::Accept()
{
    std::array<bool, kEnvironmentFlags> checked{};
    for (int i = 0; i < kEnvironmentFlags; ++i)
        checked[static_cast<std::size_t>(i)] = FlagBox(i)->isChecked();
    // All boxes are passed, disabled ones included, in EnvironmentFlags order.
    ApplyEnvironmentFlags(session_.Project(), checked);
    accept();
}

}  // namespace zepa::gui
