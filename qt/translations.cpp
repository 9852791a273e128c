#include "qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace linkscribe {

QStringList QtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

Translations::Translations(const QLocale& locale) : Translations(locale.uiLanguages()) {}

Translations::Translations(const QStringList& languages) {
    for (QString language : languages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // The source texts are English: an English preferred to a later language wins.
        if (language == QLatin1String("C") || language.startsWith(QLatin1String("en"))) return;
        auto own = std::make_unique<QTranslator>();
        // "linkscribe_de_AT" falls back to "linkscribe_de".
        if (!own->load(QStringLiteral("linkscribe_") + language,
                       QStringLiteral(":/translations"))) {
            continue;
        }
        language_ = own->language();
        own_ = std::move(own);
        QCoreApplication::installTranslator(own_.get());
        break;
    }
    if (language_.isEmpty()) return;
    for (const QString& folder : QtTranslationFolders()) {
        auto qt = std::make_unique<QTranslator>();
        if (!qt->load(QStringLiteral("qtbase_") + language_, folder)) continue;
        qt_ = std::move(qt);
        QCoreApplication::installTranslator(qt_.get());
        break;
    }
}

Translations::~Translations() {
    if (qt_) QCoreApplication::removeTranslator(qt_.get());
    if (own_) QCoreApplication::removeTranslator(own_.get());
}

}  // namespace linkscribe
