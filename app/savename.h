#ifndef SAVENAME_H
#define SAVENAME_H

#include <QDateTime>
#include <QString>

// The file name proposed when the view is saved.
class SaveName
{
public:
    // "<device text>-yyyy-MM-dd hh-mm-ss-zzz.jpg". Characters of the device
    // text that cannot stand in a file name become "_", so text from a file
    // can never steer the proposal out of the save folder.
    static QString propose(const QString &deviceText, const QDateTime &when);
    static QString sanitize(const QString &text);
};

#endif // SAVENAME_H
