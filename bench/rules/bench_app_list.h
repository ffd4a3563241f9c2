#pragma once

// Prints the app list measurements of this run (nothing when they did not run).
void printAppListResults();
