#pragma once

// Runs the whole start sequence and the event loop; returns the exit status.
int runTavoPlin(int argc, char* argv[]);
