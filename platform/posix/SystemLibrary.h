#pragma once

#include <dlfcn.h>

namespace sumire {

// A library of the system, loaded by its file name (its soname) when first needed rather than at the program's
// start, and kept to the end of the process.
class SystemLibrary {
public:
    explicit SystemLibrary(const char* soname) : m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }

    // Sets `function` to the library's function `name`; false, with `function` null, when it has none.
    template <typename Function> bool find(Function& function, const char* name) const
    {
        function = m_handle != nullptr ? reinterpret_cast<Function>(::dlsym(m_handle, name)) : nullptr;
        return function != nullptr;
    }

private:
    void* m_handle;
};

} // namespace sumire
