// The keyboard beside bioskey(): what happens when no key can come any more.
#pragma once

// bioskey(0) calls this, with the status the program should end with, when the
// terminal has gone away or the user interrupted the program; it must not return.
void set_end_handler(void (*handler)(int status));
