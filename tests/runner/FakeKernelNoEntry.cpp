// A library that loads like a kernel but has no "QORSIM" entry.
extern "C" __attribute__((visibility("default"))) int QORSIM_MISSING() { return 0; }
