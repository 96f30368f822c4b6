#pragma once

#include "platform/qt/QtTranslationGaps.h"

#include <QTranslator>

namespace sumire {

// Qt's own Japanese texts (Yes, No, Cancel, the file and font dialogs' words), loaded from the system's Qt
// translations for as long as this object lives. Every word of the program is Japanese, so they are loaded
// whatever the locale says, with the few words the catalogue lacks.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // False when the system has no Japanese catalogue: Qt's words then stay in English.
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    QtTranslationGaps m_gaps;
    bool m_loaded = false;
};

} // namespace sumire
