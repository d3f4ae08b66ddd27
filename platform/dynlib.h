// Libraries loaded when first needed (dlopen): what they bring is neither loaded nor mapped by a
// program that never uses them.
#pragma once
#include <dlfcn.h>

// A library by its file name, kept loaded for the process's life; null when it cannot be loaded.
inline void* OpenLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

// Sets f to the library's function of this name; false when it has none.
template <typename F>
bool FindFunction(void* library, const char* name, F& f) {
    f = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    return f != nullptr;
}
