// The readers and writers of Anki decks as a module of their own, loaded by the program with its first deck.
#include "interop/AnkiDeckPorter.h"

extern "C" __attribute__((visibility("default"))) sumire::DeckPorter* sumire_create_deck_porter()
{
    return new sumire::AnkiDeckPorter;
}
