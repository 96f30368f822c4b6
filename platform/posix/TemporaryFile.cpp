/*
 * Ties a uniquely named file to the lifetime of an object, whose destructor removes it unless
 * commitAs ran to its end.
 */
#include "platform/posix/TemporaryFile.h"

namespace sumire {

// createTemporary fills m_path while m_file is being initialised, so m_path must stay declared
// before m_file.
TemporaryFile::TemporaryFile(const std::string& directory) : m_file(File::createTemporary(m_path, directory)) {}

TemporaryFile::~TemporaryFile()
{
    m_file.close();
    if (!m_committed) {
        try {
            File::remove(m_path);
        } catch (const File::Failure&) {
            // Nothing more can be done about a stray temporary file.
        }
    }
}

void TemporaryFile::commitAs(const std::string& path)
{
    m_file.flush();
    m_file.close();
    File::rename(m_path, path);
    // Set last, so that after a failed flush or rename the destructor still removes the file.
    m_committed = true;
}

std::string TemporaryFile::directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace sumire
