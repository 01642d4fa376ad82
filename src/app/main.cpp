/*
 * Hands the command line to RunBivoTents and returns its exit code.
 */
#include "app/app_main.h"

int main(int argc, char** argv) {
    return bivo::RunBivoTents(argc, argv);
}
