// The dialog "Где хранится архив": the choice, the address of the shared archive and its check.
#include "archive/forms/archive_location_dialog.h"

#include "archive/archive_location.h"
#include "archive/case_index.h"
#include "widgets/message_box.h"
#include "widgets/caption_name.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

ArchiveLocationDialog::ArchiveLocationDialog(const QString& uri, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmArchiveDatabase"));
    setWindowTitle(tr("Где хранится архив"));
    rbLocal = new QRadioButton(tr("Архив на этом компьютере"), this);
    rbLocal->setObjectName(QStringLiteral("rbLocal"));
    // Shows where the local archive lives, in the platform's separators. It is selectable so the
    // user can copy the path.
    auto* localFile = new QLabel(QDir::toNativeSeparators(DefaultArchiveFile()), this);
    localFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rbShared = new QRadioButton(tr("Общий архив учреждения (PostgreSQL)"), this);
    rbShared->setObjectName(QStringLiteral("rbShared"));
    edtUri = new QLineEdit(uri, this);
    edtUri->setObjectName(QStringLiteral("edtUri"));
    CaptionName::follow(edtUri, {rbShared});
    edtUri->setPlaceholderText(QStringLiteral("postgresql://user@host:5432/archive"));
    edtUri->setMinimumWidth(420);
    auto* hint = new QLabel(tr("Адрес базы: postgresql://пользователь@сервер:порт/база или, для сервера на этом "
                               "компьютере, postgresql://пользователь@/база?host=/папка/сокета. Пароль в адрес не "
                               "пишется: его берет из файла ~/.pgpass пользователя сама библиотека PostgreSQL."),
                            this);
    hint->setWordWrap(true);
    btnCheck = new QPushButton(tr("Проверить соединение"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    lblOutcome = new QLabel(this);
    lblOutcome->setObjectName(QStringLiteral("lblOutcome"));
    lblOutcome->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    // The accepted signal of the button box is routed below to this class's `accept`, so OK passes
    // through the address checks.
    btnOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(rbLocal, 0, 0, 1, 2);
    grid->addWidget(localFile, 1, 1);
    grid->addWidget(rbShared, 2, 0, 1, 2);
    grid->addWidget(edtUri, 3, 1);
    grid->addWidget(hint, 4, 1);
    grid->addWidget(btnCheck, 5, 1, Qt::AlignLeft);
    grid->addWidget(lblOutcome, 6, 1);
    grid->setColumnMinimumWidth(0, 20);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);

    (uri.isEmpty() ? rbLocal : rbShared)->setChecked(true);
    // Called once here because `toggled` fires only on later changes; without it the address box
    // would start enabled whatever the choice.
    updateEnabled();
    // Only `rbShared` is connected. The two radio buttons share a parent and are auto-exclusive,
    // so choosing `rbLocal` also toggles `rbShared` off. The old outcome is cleared because it
    // described the previous choice.
    connect(rbShared, &QRadioButton::toggled, this, [this] {
        updateEnabled();
        lblOutcome->clear();
    });
    // `textEdited` fires only on the user's typing, not on `setText`, so an outcome stays until
    // the address actually changes.
    connect(edtUri, &QLineEdit::textEdited, lblOutcome, &QLabel::clear);
    connect(btnCheck, &QPushButton::clicked, this, &ArchiveLocationDialog::checkConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveLocationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArchiveLocationDialog::reject);
}

QString ArchiveLocationDialog::uri() const
{
    // The address is trimmed, so blanks typed around it never reach the parser or the setting.
    return rbShared->isChecked() ? edtUri->text().trimmed() : QString();
}

void ArchiveLocationDialog::updateEnabled()
{
    edtUri->setEnabled(rbShared->isChecked());
    btnCheck->setEnabled(rbShared->isChecked());
}

bool ArchiveLocationDialog::checkConnection()
{
    QString error;
    // When parsing fails, `error` holds the parser's message, `opened` stays false, and that
    // message is what the label shows.
    const std::optional<ArchiveLocation> location = ParseArchiveLocation(uri(), &error);
    bool opened = false;
    QString connected;
    if (location) {
        // The index is local to this block, so it lives only for the duration of the check.
        CaseIndex index;
        opened = index.open(*location);
        // The error is read even when opening succeeds; it is shown only when `opened` is false.
        error = index.errorString();
        connected = index.connectedAs();
    }
    // A server's archive is named as the server names it: the database and the user it took.
    lblOutcome->setText(!opened               ? error
                        : connected.isEmpty() ? tr("Соединение установлено.")
                                              : tr("Соединение установлено: %1.").arg(connected));
    // The result lets `accept` decide whether it must ask before keeping the address.
    return opened;
}

void ArchiveLocationDialog::accept()
{
    // The local archive needs no address, so it is accepted without any check.
    if (rbShared->isChecked()) {
        QString error;
        // An address that does not parse blocks OK entirely: the message goes both under the box
        // and into a box of its own, and the focus returns to the address.
        if (!ParseArchiveLocation(uri(), &error)) {
            lblOutcome->setText(error);
            MessageBoxes::error(this, windowTitle(), error);
            edtUri->setFocus();
            return;
        }
        // When the connection fails, the outcome the check just wrote is repeated in the question.
        // Answering no keeps the dialog open; answering yes falls through and accepts.
        if (!checkConnection() &&
            !MessageBoxes::yesNo(this, windowTitle(),
                                 tr("%1\nСохранить этот адрес? Пока архив недоступен, программа работает с "
                                    "локальным архивом.")
                                     .arg(lblOutcome->text()))) {
            return;
        }
    }
    QDialog::accept();
}

} // namespace qvx
