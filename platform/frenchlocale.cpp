/*
 * Makes French the default locale, then loads Qt's translations; when the load fails, the locale
 * stays set.
 */
#include "platform/frenchlocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool installFrench(QCoreApplication &app)
{
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(french);

    // Owned by the application, since installing a translator keeps only its pointer and does not
    // take ownership.
    auto *translator = new QTranslator(&app);
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ui
