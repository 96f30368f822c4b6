/*
 * Installs Qt's Japanese catalogue for the whole application and removes it on destruction. The
 * application object must exist before the constructor runs.
 */
#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace sumire {

QtTranslations::QtTranslations()
{
    m_loaded = m_translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(&m_translator);
    if (m_loaded) {
        // Qt asks the translator installed last first, so the gaps go on top; for words they do
        // not know they return a null string and the catalogue is asked.
        QCoreApplication::installTranslator(&m_gaps);
    }
}

QtTranslations::~QtTranslations()
{
    if (m_loaded) {
        QCoreApplication::removeTranslator(&m_gaps);
        QCoreApplication::removeTranslator(&m_translator);
    }
}

} // namespace sumire
