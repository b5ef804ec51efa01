#include "languagechoice.h"

#include "settingskeys.h"

#include <QSettings>
#include <QStringList>

int LanguageChoice::resolve(const QVariant &stored, const QLocale &system)
{
    bool isNumber = false;
    const int value = stored.toInt(&isNumber);
    if (stored.isValid() && isNumber && (value == Chinese || value == English))
        return value;
    // The interface language the user asked for (LANGUAGE, LC_MESSAGES, LANG),
    // which may differ from the number format.
    const QString language = system.uiLanguages().value(0, system.name());
    return language.startsWith(QLatin1String("zh"), Qt::CaseInsensitive) ? Chinese : English;
}

int LanguageChoice::fromSettingsFile()
{
    const QSettings settings(SettingsKeys::File, QSettings::IniFormat);
    return resolve(settings.value(SettingsKeys::Language));
}
