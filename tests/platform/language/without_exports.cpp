// A shared library with neither "translate" nor "translate_back".
extern "C" int prv_test_something_else(int x) { return x + 1; }
