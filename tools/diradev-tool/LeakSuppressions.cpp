// Fontconfig, under the card's fonts, keeps allocations that Qt cannot give
// back. In a sanitizer build they would fail every run of the card
// subcommands; the leak checker ignores them. Without a sanitizer nothing
// calls this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
