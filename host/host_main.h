#pragma once

// The program's entry: keeps one instance per user session (a later start
// brings the running window forward and ends with 0), starts the
// application in its window, and runs the event loop until the window is
// closed. Exit code 0, or 1 when the window could not be created.
int hostMain(int argc, char *argv[]);
