// Preloaded into the client by its process tests under clang's leak checker: libraries stay
// mapped until exit, so a leak inside a driver that the program unloaded (the GL driver at
// SDL_Quit) still names its library and meets the system-library suppressions.
extern "C" int dlclose(void*) {
    return 0;
}
