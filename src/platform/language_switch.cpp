// The language of the program's own messages: the Ukrainian translator, installed or removed.
#include "platform/language_switch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace qvx {

namespace {

// The translator lives with the application (it is its child): a new application starts without one.
QPointer<QTranslator>& installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool SetLanguage(bool ukr)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return !ukr;
    }
    QPointer<QTranslator>& translator = installed();
    if (!ukr) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        return true;
    }
    if (translator) {
        return true;
    }
    auto* loaded = new QTranslator(app);
    if (!loaded->load(QStringLiteral(":/i18n/quorvex_uk.qm")) || !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}

} // namespace qvx
