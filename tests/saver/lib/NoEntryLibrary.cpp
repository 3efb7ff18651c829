// A library named like the system password library that lacks its entry point.
extern "C" __attribute__((visibility("default"))) int SomethingElse() {
    return 0;
}
