// The splash window shown while the program loads: the program's name, the method, a progress bar.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace qvx {

class SplashWindow : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    void setProgressMaximum(int maximum);
    void setProgress(int position);
    void setProgressText(const QString& text);
    // The Ukrainian texts of the splash.
    void showUkrainian();
    // Shows the window and lets it paint at once.
    void showAndPaint();

private:
    QLabel* lblLine1 = nullptr;
    QLabel* lblLine2 = nullptr;
    QLabel* lblMethod = nullptr;
    QLabel* lblWait = nullptr;
    QLabel* lblVersion = nullptr;
    QProgressBar* pbLoad = nullptr;
};

} // namespace qvx
