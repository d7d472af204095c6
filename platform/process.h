// Ending the process: the terminal is handed back first.
#pragma once

[[noreturn]] void dos_exit(int status);
