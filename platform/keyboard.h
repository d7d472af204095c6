// The keyboard beside bioskey(): what happens when no key can come any more.
#pragma once

// bioskey(0) calls this, with the status the program should end with, when the
// terminal has gone away or the user interrupted the program; it must not return.
void set_end_handler(void (*handler)(int status));
// Ends the program the same way when an interrupt, terminate or hang-up signal is
// pending; returns otherwise. Long work calls it between its steps.
void end_if_signalled();
