/*
 * Runs the command on the standard streams, noting whether stderr is a terminal.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "boardgen_cli.h"

int main(int argc, char** argv) {
    return bivo::RunBoardgenCli(argc, argv, std::cout, std::cerr, isatty(fileno(stderr)) != 0);
}
