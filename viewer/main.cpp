// Tamrix: a full-screen viewer for Vietnamese text in legacy encodings.

#include "viewer/commands.h"
#include "viewer/startup.h"

int main(int argc, char **argv)
{
    int current_file = 0;
    start_up(argc, argv, current_file);
    command_loop(&current_file);
}
