/*
 * Registers every command group with one application object, runs it on the process arguments, and
 * derives the exit status from both the command's result and the state of standard output.
 */
#include "BatchSession.h"
#include "CatalogueCommands.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DiffCommands.h"
#include "EditCommands.h"
#include "FileCommands.h"
#include "FirmwareCommands.h"
#include "LibraryCommands.h"
#include "Logging.h"
#include "ResponseCommands.h"
#include "TransferCommands.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Standard output carries only command results; log lines go to stderr.
void logToStandardError(void*, const char* text)
{
    // Passing the text as an argument keeps any percent sign in it literal.
    std::fprintf(stderr, "%s\n", text);
}
} // namespace

int main(int argc, char* argv[])
{
    // Installed before registration, so that anything logged from there on stays out of the
    // results.
    Velorix::setLogSink(&logToStandardError, nullptr);

    Velorix::CliApplication application("velorix-cli");
    Velorix::registerCatalogueCommands(application);
    Velorix::registerFileCommands(application);
    Velorix::registerEditCommands(application);
    Velorix::registerLibraryCommands(application);
    Velorix::registerResponseCommands(application);
    Velorix::registerDeviceCommands(application);
    Velorix::registerTransferCommands(application);
    Velorix::registerDiffCommands(application);
    Velorix::registerFirmwareCommands(application);
    Velorix::registerBatchCommand(application);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int exitCode = application.run(arguments, std::cout, std::cerr);
    // Buffered output may fail only when written, for example on a full disk; flushing first lets
    // the next line see that and override a successful exit code.
    std::cout.flush();
    return std::cout ? exitCode : Velorix::CliApplication::exitFailure;
}
