#ifndef LANGUAGECHOICE_H
#define LANGUAGECHOICE_H

#include <QLocale>
#include <QVariant>

// The interface language, the index of the language selector.
class LanguageChoice
{
public:
    LanguageChoice() = delete;

    static constexpr int Chinese = 0;
    static constexpr int English = 1;

    // The stored choice when it is one of the two; otherwise (nothing stored,
    // or anything else) the system's: Chinese for a zh locale, else English.
    static int resolve(const QVariant &stored, const QLocale &system = QLocale());
    // The choice kept in the settings file of the working directory.
    static int fromSettingsFile();
};

#endif // LANGUAGECHOICE_H
