#pragma once

#include <string>

class QWidget;

namespace sumire {

// Writes a book out as an Anki deck (.apkg) for Anki and AnkiDroid: the book is chosen in the book selection and
// the file in the file dialog; the core's AnkiExport does the work behind a progress dialog that can cancel it, and
// the outcome is told in one message.
class DeckExport {
public:
    DeckExport(std::string dataDirectory, QWidget* parent);

    void run();

private:
    std::string m_dataDirectory;
    QWidget* m_parent;
};

} // namespace sumire
