/*
 * Hands the command line to runTavoPlin() and returns its result as the exit code.
 */
#include "ui/app/start_sequence.h"

int main(int argc, char* argv[]) { return runTavoPlin(argc, argv); }
