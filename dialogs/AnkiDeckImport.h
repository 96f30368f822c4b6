#pragma once

#include <string>

class QWidget;

namespace sumire {

// Brings an Anki deck (.apkg, .colpkg) into the library from the window: the group is chosen in the book
// selection, the core's AnkiImport does the work under a progress dialog whose cancel leaves no book made, and
// the outcome is told in one message, the books made with their questions and below them what was left out.
class AnkiDeckImport {
public:
    AnkiDeckImport(std::string dataDirectory, QWidget* parent);

    void run(const std::string& deckPath);

    // Whether `path` names an Anki deck by its extension, in any letter case.
    static bool isDeck(const std::string& path);

private:
    std::string m_dataDirectory;
    QWidget* m_parent;
};

} // namespace sumire
