/*
 * Passes the arguments to runner::main and returns its exit status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return runner::main(argc, argv); }
