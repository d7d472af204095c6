// A headless session of the viewer with scripted keys, ended where the keys run
// out: what the screenshot tool and the console test's screen model both run.
#pragma once

// Runs the viewer on argv until the keys run out; 0, or the status start-up
// ended with (it refused the files, or the keys held F10).
int run_session(int argc, char **argv);
// Releases what the viewer holds, so that a leak checker stays quiet.
void end_session();
