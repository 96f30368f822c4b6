#pragma once

#include <QTranslator>

namespace sumire {

// Qt's words that its Japanese catalogue lacks: the kinds of entry the file dialog lists ("Folder", "Drive"),
// which Qt 6 asks for under a context the catalogue does not have.
class QtTranslationGaps : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace sumire
