#ifndef SIZEDFILE_H
#define SIZEDFILE_H

#include <QByteArray>
#include <QSize>

// A usable radiometric file of any frame size (thermal picture, matrix and
// grey image) and photo size (an empty size for none), with smooth content
// and a little noise, as large cameras write them; built section by section.
class SizedFile
{
public:
    static QByteArray build(const QSize &frame, const QSize &photo);
};

#endif // SIZEDFILE_H
