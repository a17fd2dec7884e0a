// ThreadSanitizer's suppressions for this program. Pango 1.50 initialises fontconfig on a
// thread of its own ("[pango] FcInit") and waits for it through synchronisation inside the
// uninstrumented fontconfig library, which ThreadSanitizer cannot see; it then reports
// fontconfig's own memory as raced. Only races whose stack passes through fontconfig are
// suppressed. The function is only read in the tsan build.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\n";
}
