#ifndef SAVEFILTERS_H
#define SAVEFILTERS_H

#include <QString>
#include <QStringList>

// What the save dialog writes, told by the filter chosen in it.
enum class SaveKind { Picture, Measurements, Temperatures };

// The filters of the save dialog: the picture first, the default, then the
// measurement table and the temperature matrix.
class SaveFilters
{
public:
    SaveFilters() = delete;

    // The filter texts in the language (the window's index: 1 English,
    // anything else Chinese); the picture's is the same in both.
    static QStringList texts(int language);
    static QString text(SaveKind kind, int language);
    // The kind of a filter text of that language; the picture for any other.
    static SaveKind kindOf(const QString &filter, int language);
    // The chosen name with an ending its kind is written as: one that ends in
    // none of the filter's endings gets the first of them. A picture is JPEG
    // whatever its name says, so its name stays as chosen.
    static QString withSuffix(const QString &path, SaveKind kind);
};

#endif // SAVEFILTERS_H
