/*
 * Builds a zip archive with libzip, turning its errors into Failure. add() only queues entries;
 * zip_close in finish() does the reading and writing, so a source file must stay in place until
 * then. m_archive is owned until that close succeeds, and if the work ends sooner the destructor
 * discards it.
 */
#include "interop/PackageWriter.h"

#include <cerrno>
#include <zip.h>

namespace sumire {

PackageWriter::PackageWriter(const std::string& path)
{
    int status = 0;
    m_archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &status);
    if (m_archive == nullptr) {
        // With no archive to ask, the reason comes from the status code and, for system errors,
        // from errno, so nothing may disturb errno in between.
        zip_error_t error;
        zip_error_init_with_code(&error, status);
        const int reason = zip_error_code_system(&error);
        zip_error_fini(&error);
        throw Failure{reason != 0 ? reason : EIO};
    }
}

PackageWriter::~PackageWriter()
{
    if (m_archive != nullptr) {
        zip_discard(m_archive);
    }
}

void PackageWriter::add(const std::string& name, const std::string& file, bool compress)
{
    zip_source_t* source = zip_source_file(m_archive, file.c_str(), 0, -1);
    if (source == nullptr) {
        fail(zip_get_error(m_archive));
    }
    const zip_int64_t index = zip_file_add(m_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds.
        zip_source_free(source);
        fail(zip_get_error(m_archive));
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
        fail(zip_get_error(m_archive));
    }
}

void PackageWriter::finish(const std::function<bool(double done)>& progress)
{
    m_progress = progress;
    zip_register_progress_callback_with_state(
        m_archive, 0.01,
        [](zip_t*, double done, void* self) {
            auto* writer = static_cast<PackageWriter*>(self);
            // Once set, the flag stays set and progress is not asked again; the cancel callback
            // reads it.
            writer->m_cancelled = writer->m_cancelled || !writer->m_progress(done);
        },
        nullptr, this);
    zip_register_cancel_callback_with_state(
        m_archive, [](zip_t*, void* self) { return static_cast<PackageWriter*>(self)->m_cancelled ? 1 : 0; }, nullptr,
        this);
    // A failed close leaves the archive open, still to be discarded by the destructor.
    if (zip_close(m_archive) != 0) {
        if (m_cancelled) {
            throw Failure{0};
        }
        fail(zip_get_error(m_archive));
    }
    m_archive = nullptr;
}

// Only errors of the system's kind carry an errno value.
void PackageWriter::fail(const zip_error_t* error)
{
    const int reason = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    throw Failure{reason != 0 ? reason : EIO};
}

} // namespace sumire
