/*
 * Keeps the one porter in use behind a pointer that install sets and installed reads, throwing
 * while it is null.
 */
#include "interop/DeckPorter.h"

namespace sumire {

namespace {

constexpr const char* kMessages[] = {
    "Anki のデッキを読み書きする部品が読み込めません。",
};

DeckPorter*& current()
{
    static DeckPorter* porter = nullptr;
    return porter;
}

} // namespace

const char* messageOf(DeckPorter::Code code)
{
    return messageIn(kMessages, code);
}

// Null uninstalls the porter.
void DeckPorter::install(DeckPorter* porter)
{
    current() = porter;
}

DeckPorter& DeckPorter::installed()
{
    if (current() == nullptr) {
        throw Error(Unavailable);
    }
    return *current();
}

} // namespace sumire
