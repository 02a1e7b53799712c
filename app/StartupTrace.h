#pragma once
// When the environment names a file in PELLORAN_STARTUP_TIMES, the start-up steps are timed and
// written there at exit, one "step milliseconds-since-process-creation" a line, so that the cost
// of starting can be split between our own work and the system's. Without it nothing is kept.

void startupMark(const char* step);
void writeStartupTrace();
