#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLocale;
class QTranslator;

namespace linkscribe {

// The program's texts in the user's language for as long as this lives: its own
// (:/translations/linkscribe_<language>.qm) and Qt's (standard buttons, the file dialog). The
// language is the first of the locale's user-interface languages that the program has a
// translation for; an English one before it, or none at all, keeps the source texts. On Linux
// the system locale's languages come from LANGUAGE, else LC_ALL, LC_MESSAGES or LANG.
class Translations {
  public:
    explicit Translations(const QLocale& locale);
    // The user-interface languages in the order preferred ("de-DE", "en", ...).
    explicit Translations(const QStringList& languages);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language translated to ("de"), empty for the source texts.
    const QString& Language() const { return language_; }
    // Whether Qt's own texts were found for it.
    bool QtTranslated() const { return qt_ != nullptr; }

  private:
    QString language_;
    std::unique_ptr<QTranslator> own_;
    std::unique_ptr<QTranslator> qt_;
};

// Where Qt's own translations (qtbase_<language>.qm) are looked for: Qt's translations folder,
// then "translations" beside the program, where a Windows installation keeps them.
QStringList QtTranslationFolders();

}  // namespace linkscribe
