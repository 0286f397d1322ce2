#pragma once

#include "app/CommandLine.h"

/// quillion --file: reads the pictures and PDF pages named on the command line as a
/// selection is read, several pages at once, and writes their texts to standard output in
/// the order given; needs no display and no running Quillion. The exit code: 0 when every
/// input gave text, 1 when some gave none, 2 on a bad language or an unreadable input.
int RunFileCommand(const SCommandLine& command, int& argc, char** argv);
