/*
 * Wraps one dlopen handle for the object's lifetime: Load replaces any earlier library, Proc looks
 * names up in it and Free closes it.
 */
#include "platform/Library.h"

#include <dlfcn.h>

namespace diradev {

bool TLibrary::Load(const std::string& file) {
    Free();
    dlerror();
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* e = dlerror();
        m_error = e ? e : "cannot load " + file;
        return false;
    }
    m_error.clear();
    return true;
}

void* TLibrary::Proc(const std::string& name) {
    if (!m_handle) {
        m_error = "no library loaded";
        return nullptr;
    }
    // Clears any stale error, so the text read below belongs to this lookup.
    dlerror();
    void* p = dlsym(m_handle, name.c_str());
    if (!p) {
        const char* e = dlerror();
        m_error = e ? e : name + " is null";
        return nullptr;
    }
    return p;
}

void TLibrary::Free() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace diradev
