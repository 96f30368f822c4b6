// Loads each module as the program does (at once, privately) and looks up the entry the program calls; fails,
// naming the module and the loader's reason, at the first that cannot be loaded or lacks its entry.
//   installed_modules_check MODULE ENTRY [MODULE ENTRY...]
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s MODULE ENTRY [MODULE ENTRY...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        // Never closed: a module whose libraries registered themselves may not be unloaded.
        void* module = ::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::fprintf(stderr, "%s\n", ::dlerror());
            return 1;
        }
        if (::dlsym(module, argv[i + 1]) == nullptr) {
            std::fprintf(stderr, "%s has no %s\n", argv[i], argv[i + 1]);
            return 1;
        }
        std::printf("%s: %s\n", argv[i], argv[i + 1]);
    }
    return 0;
}
