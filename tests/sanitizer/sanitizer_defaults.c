/* sanitizer_defaults.c - linked into every program of a MAGAZINE_SANITIZE build, so that each
 * one, run by ctest, by the build or by hand, stops at its first report and finds the leak
 * suppressions itself, without an environment set up for it. */

const char* __asan_default_options(void) { return "abort_on_error=1:detect_leaks=1"; }

const char* __ubsan_default_options(void) { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_options(void) {
    return "print_suppressions=0:suppressions=" MAGAZINE_LSAN_SUPPRESSIONS;
}

/* SDL loads the X11, D-Bus and audio libraries with dlopen and unloads them at quit; a leak
 * report taken at exit then shows their frames as "<unknown module>", which no suppression can
 * name. Keeping every loaded library mapped lets the report, and the suppressions, name them. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
