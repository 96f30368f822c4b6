#pragma once

#include "book/EditSession.h"

class QWidget;

namespace sumire {

// What the question editor asks before it drops an edit not yet saved: whether to save it first when it could be
// saved, whether to throw it away when it could not.
class PendingEditPrompt {
public:
    enum class Choice { Save, Discard, Stay };

    // With nothing pending there is nothing to ask: Discard.
    static Choice ask(QWidget* parent, EditSession::Pending pending);
};

} // namespace sumire
