// Loading a shared library and finding its entry points (LoadLibraryA,
// GetProcAddress, FreeLibrary) over dlopen / dlsym / dlclose.
#pragma once

#include <string>

namespace diradev {

class TLibrary {
  public:
    TLibrary() = default;
    ~TLibrary() { Free(); }
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;

    // Loads the file (a name without "/" is searched for as dlopen does).
    // Answers false on failure; LastError() then says why.
    bool Load(const std::string& file);
    bool Loaded() const { return m_handle != nullptr; }

    // The entry point of that name, or null (LastError() says why).
    void* Proc(const std::string& name);
    template <class F> F ProcAs(const std::string& name) { return reinterpret_cast<F>(Proc(name)); }

    void Free();
    const std::string& LastError() const { return m_error; }

  private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace diradev
