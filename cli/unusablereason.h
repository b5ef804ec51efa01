#ifndef UNUSABLEREASON_H
#define UNUSABLEREASON_H

#include "parseentiy.h"

#include <QString>

// Why the reader could not use the file at path, in English, told by how far
// its record got: the reader's own failure when it gave one, else the section
// where the reading stopped. Empty for a usable record.
QString unusableReason(const QString &path, const ParseEntiy &entiy);

#endif // UNUSABLEREASON_H
