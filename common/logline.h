#ifndef LOGLINE_H
#define LOGLINE_H

#include <QDebug>

// One debug line: "[ <source path> <line> ]" and the message items. The source
// position is written by hand so that Release builds carry it too.
#define CALIDRA_LOG qDebug().noquote() << "[" << __FILE__ << __LINE__ << "]"

#endif // LOGLINE_H
