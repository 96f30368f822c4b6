/*
 * Hands each call to a fresh AnkiImport or AnkiExport, so nothing is kept here from one call to
 * the next.
 */
#include "interop/AnkiDeckPorter.h"

namespace sumire {

AnkiImport::Result AnkiDeckPorter::importDeck(const Library& library, const std::string& deckPath,
                                              const std::string& group, ImportListener& listener)
{
    return AnkiImport(library).run(deckPath, group, listener);
}

std::string AnkiDeckPorter::bookLine(const Library& library, const AnkiImport::MadeBook& book)
{
    return AnkiImport(library).bookLine(book);
}

bool AnkiDeckPorter::exportDeck(const Export& job, const std::string& path, AnkiExport::Summary& summary)
{
    AnkiExport exporter(job.book, job.deckName, job.record, job.key, job.notices);
    // The progress function must be set before run(), which starts reporting with the first
    // question it adds.
    exporter.setProgress(job.progress);
    return exporter.run(path, summary);
}

std::string AnkiDeckPorter::sentence(const AnkiExport::Summary& summary, const std::string& path)
{
    return summary.sentence(path);
}

} // namespace sumire
