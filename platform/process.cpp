#include "platform/process.h"
#include "platform/host.h"

void dos_exit(int status) { host_exit(status); }
