// Libraries loaded when first needed (dlopen): what they bring is neither loaded nor mapped by a
// program that never uses them.
#pragma once
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

// A library by its file name, kept loaded for the process's life; null when it cannot be loaded.
inline void* OpenLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

// The running executable's folder with its closing "/"; empty when unknown.
inline std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

// One of the program's own modules: beside the executable, otherwise by the executable's library
// search path (the tests'). Kept loaded; null when it cannot be loaded.
inline void* OpenProgramModule(const char* name) {
    void* module = OpenLibrary((ExecutableFolder() + name).c_str());
    return module ? module : OpenLibrary(name);
}

// Sets f to the library's function of this name; false when it has none.
template <typename F>
bool FindFunction(void* library, const char* name, F& f) {
    f = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    return f != nullptr;
}
