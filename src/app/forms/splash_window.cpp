// The splash window shown while the program loads: the program's name, the method, a progress bar.
#include "app/forms/splash_window.h"

#include "platform/program_info.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace qvx {

// The window is frameless and takes the splash-screen window type. Its texts start in Russian, and
// showUkrainian later swaps four labels. Every label and the bar get an object name, the same way
// the program's other windows are named.
SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // A fixed size gives the window its final rect() before it is shown, which showAndPaint relies
    // on to centre it.
    setFixedSize(520, 300);
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("Quorvex"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(26);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    lblLine1 = new QLabel(QStringLiteral("программа расчета рыночной"), this);
    lblLine1->setObjectName(QStringLiteral("lblLine1"));
    lblLine2 = new QLabel(QStringLiteral("стоимости транспортных средств"), this);
    lblLine2->setObjectName(QStringLiteral("lblLine2"));
    lblMethod = new QLabel(
        QStringLiteral("на основе «Методики товароведческой экспертизы и оценки колесных транспортных средств», "
                       "утвержденной Приказом Министерства юстиции Украины и Фонда государственного имущества "
                       "Украины № 1315/5/1159 от 24.07.2009г."),
        this);
    lblMethod->setObjectName(QStringLiteral("lblMethod"));
    lblMethod->setWordWrap(true);
    lblWait = new QLabel(QStringLiteral("Подождите, идет загрузка..."), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    // QApplication::applicationVersion must already be set when the splash is made; runDesktop
    // sets it before building the splash. The bulletin issue comes from program_info.h.
    lblVersion = new QLabel(
        QStringLiteral("версия %1, бюллетень № %2").arg(QApplication::applicationVersion()).arg(kBulletinIssue), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    pbLoad = new QProgressBar(this);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    // The bar starts without text; setProgressText turns text on only for a non-empty format.
    pbLoad->setTextVisible(false);

    // The method label also wraps words, so its long text is centred line by line within the
    // 520-pixel width minus the margins.
    for (QLabel* l : {lblLine1, lblLine2, lblMethod, lblWait, lblVersion}) {
        l->setAlignment(Qt::AlignCenter);
    }
    QFont line = lblLine1->font();
    line.setPointSize(13);
    lblLine1->setFont(line);
    lblLine2->setFont(line);

    // From top to bottom: title, two lines, method, then a stretch that pushes the wait text, the
    // bar and the version to the bottom edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(title);
    layout->addWidget(lblLine1);
    layout->addWidget(lblLine2);
    layout->addSpacing(8);
    layout->addWidget(lblMethod);
    layout->addStretch(1);
    layout->addWidget(lblWait);
    layout->addWidget(pbLoad);
    layout->addWidget(lblVersion);
}

// runDesktop sets 150 here, and LoadProgramData reports positions up to that. At position 15 the
// run's language is known.
void SplashWindow::setProgressMaximum(int maximum)
{
    pbLoad->setMaximum(maximum);
}

void SplashWindow::setProgress(int position)
{
    pbLoad->setValue(position);
}

// QProgressBar substitutes %p, %v and %m in the format. An empty text hides the text again rather
// than showing an empty string.
void SplashWindow::setProgressText(const QString& text)
{
    pbLoad->setFormat(text);
    pbLoad->setTextVisible(!text.isEmpty());
}

// LoadProgramData calls this from its progress callback at position 15 when the run is Ukrainian.
// Only the four descriptive labels change; the title and version line stay as built.
void SplashWindow::showUkrainian()
{
    lblLine1->setText(QStringLiteral("програма розрахунку ринкової "));
    lblLine2->setText(QStringLiteral("вартості транспортних засобів"));
    lblMethod->setText(QStringLiteral("згідно з \"Методикою товарознавчої експертизи та оцінки колісних транспортних "
                                      "засобів\" від 24.11.2003 р. у редакції від 24.07.2009р."));
    lblWait->setText(QStringLiteral("Почекайте, йде завантаження..."));
}

void SplashWindow::showAndPaint()
{
    // On a primary screen whose available area is 1920x1040, the centre is (959,519) and
    // rect().center() is (259,149), so the top-left lands at (700,370). Without a screen the
    // window keeps its position.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // repaint paints at once, and processEvents lets the window system show it. The loading that
    // follows runs before app.exec, so without these the splash could stay blank until then.
    repaint();
    QApplication::processEvents();
}

} // namespace qvx
