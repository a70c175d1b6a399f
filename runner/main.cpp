#include "runner.h"

// The exit status is the framework's: 0 once the last window has closed.
int main(int argc, char** argv) { return runner::run(argc, argv); }
