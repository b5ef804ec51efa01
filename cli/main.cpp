/*
 * Applies the memory profile before the application object exists, then returns CliTool::run's
 * result as exit code.
 */
#include "clitool.h"
#include "memorytuning.h"

#include <QCoreApplication>
#include <memory>

int main(int argc, char *argv[])
{
    MemoryTuning::apply(MemoryTuning::Profile::CommandLine);
    const std::unique_ptr<QCoreApplication> app = CliTool::application(argc, argv);
    return CliTool::run(app->arguments());
}
