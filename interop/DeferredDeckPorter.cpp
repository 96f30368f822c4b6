/*
 * Passes the porter's calls on to the object a loaded module gives, which real asks for at each
 * call. m_path has to stay declared before m_module: the constructor copies the path into the one
 * before it moves it into the other.
 */
#include "interop/DeferredDeckPorter.h"

namespace sumire {

// SQLite, which the module brings, cannot be unloaded once it has opened a database in the process.
DeferredDeckPorter::DeferredDeckPorter(std::string modulePath)
    : m_path(modulePath),
      m_module(std::move(modulePath), kFactoryName, LoadedModule<DeckPorter>::Unload::Never)
{
}

DeckPorter& DeferredDeckPorter::real()
{
    DeckPorter* porter = m_module.object();
    // Without an object there is nothing to pass the call to; the cause carries the path, so that
    // the error names the file.
    if (porter == nullptr) {
        throw Error(Unavailable, ErrorCause{.file = m_path});
    }
    return *porter;
}

AnkiImport::Result DeferredDeckPorter::importDeck(const Library& library, const std::string& deckPath,
                                                  const std::string& group, ImportListener& listener)
{
    return real().importDeck(library, deckPath, group, listener);
}

std::string DeferredDeckPorter::bookLine(const Library& library, const AnkiImport::MadeBook& book)
{
    return real().bookLine(library, book);
}

bool DeferredDeckPorter::exportDeck(const Export& job, const std::string& path, AnkiExport::Summary& summary)
{
    return real().exportDeck(job, path, summary);
}

std::string DeferredDeckPorter::sentence(const AnkiExport::Summary& summary, const std::string& path)
{
    return real().sentence(summary, path);
}

} // namespace sumire
