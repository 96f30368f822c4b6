#include "interop/DeferredDeckPorter.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

// Every deck fails with the one error that names the module, rather than the program failing at its start.
TEST(DeferredDeckPorterTest, AModuleThatCannotBeLoadedFailsEachDeckNamingIt)
{
    const std::string path = "/nonexistent/sumire-decks.so";
    DeferredDeckPorter porter(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            porter.sentence(AnkiExport::Summary{}, "deck.apkg");
            FAIL() << "no error";
        } catch (const DeckPorter::Error& error) {
            EXPECT_EQ(error.kind(), DeckPorter::Unavailable);
            EXPECT_EQ(error.cause.file, path);
        }
    }
}

TEST(DeckPorterTest, NoneInstalledIsUnavailable)
{
    DeckPorter::install(nullptr);
    EXPECT_THROW(DeckPorter::installed(), DeckPorter::Error);
}

} // namespace
} // namespace sumire
