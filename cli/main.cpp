#include "clitool.h"

#include <QCoreApplication>
#include <memory>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> app = CliTool::application(argc, argv);
    return CliTool::run(app->arguments());
}
