#pragma once

#include <dlfcn.h>

#include <memory>
#include <string>

namespace sumire {

// A module of the program (a shared object beside it) that makes one object of type T through its one entry,
// `T* ENTRY()`: loaded with the first use of the object rather than at start-up, since it brings libraries
// that the start should not wait for. A module that cannot be loaded, or lacks the entry, gives no object and
// is not tried again.
template <typename T> class LoadedModule {
public:
    // Never unload a module whose libraries cannot be stopped once started.
    enum class Unload { WhenDestroyed, Never };

    LoadedModule(std::string path, const char* entry, Unload unload = Unload::WhenDestroyed)
        : m_path(std::move(path)),
          m_entry(entry),
          m_unload(unload)
    {
    }

    // The module's object, loading it on the first call; null when it cannot be had.
    T* object()
    {
        if (!m_tried) {
            m_tried = true;
            m_handle.reset(
                ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL | (m_unload == Unload::Never ? RTLD_NODELETE : 0)));
            using Factory = T* (*)();
            if (m_handle) {
                if (auto factory = reinterpret_cast<Factory>(::dlsym(m_handle.get(), m_entry))) {
                    m_object.reset(factory());
                }
            }
        }
        return m_object.get();
    }
    // The object when it has been made, without loading the module.
    T* loadedObject() const { return m_object.get(); }

private:
    struct Closer {
        void operator()(void* handle) const { ::dlclose(handle); }
    };

    std::string m_path;
    const char* m_entry;
    Unload m_unload;
    bool m_tried = false;
    std::unique_ptr<void, Closer> m_handle;
    // Declared after the handle, so the object goes before the code behind it is unloaded.
    std::unique_ptr<T> m_object;
};

} // namespace sumire
