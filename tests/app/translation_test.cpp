// The program's texts in the user's language through Qt's translation system: German where
// the locale asks for it, the source texts for English, the language file's texts for the
// menus and hints in every language, Qt's own German for the standard buttons.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableView>

#include "app/frame_list_panel.h"
#include "app/recent_files.h"
#include "app/window_fixture.h"
#include "dialogs/about_box.h"
#include "qt/translations.h"

namespace linkscribe::test {
namespace {

// Each test chooses its locale before the translators load, as the program's start does.
class TranslationTest : public WindowTest {
  protected:
    // The default locale belongs to the whole process, so it goes back to the value it had;
    // otherwise the tests that run after this one would start in the locale left here.
    void TearDown() override { QLocale::setDefault(before_); }
    static void UseLocale(QLocale::Language language, QLocale::Territory territory) {
        // Changes what QLocale() returns from now on. The tests hand QLocale() to Translations
        // next, so a call after that point would come too late to choose the language.
        QLocale::setDefault(QLocale(language, territory));
    }
    static QString MenuTitle(MainWindow& form, int index) {
        // Counts the menu bar's entries from 0. The index must name an existing menu, since
        // value() gives a null action beyond the end and its text is read at once.
        return form.menuBar()->actions().value(index)->text();
    }
    static QString ActionText(MainWindow& form, const char* name) {
        // Looks the action up by its name and not by its caption, so the same lookup works in
        // German and in English.
        return Child<QAction>(form, name)->text();
    }
    static QString Header(const QAbstractItemModel& model, int column) {
        return model.headerData(column, Qt::Horizontal).toString();
    }

  private:
    // Filled when the fixture is constructed, before the test's body can call UseLocale: a
    // default-constructed QLocale copies the default in force at that moment.
    QLocale before_;
};

TEST_F(TranslationTest, GermanBeyondTheLanguageFilesTexts) {
    UseLocale(QLocale::German, QLocale::Germany);
    // Declared before the window and so destroyed after it. The translation lasts only as long as
    // this object, and the window has to find it in place while it builds its texts.
    const Translations translations{QLocale()};
    ASSERT_EQ(translations.Language(), "de");
    auto form = StartInProgramFolder();  // no language file: its built-in English texts

    // The language file's texts still win: menus, items, hints, the Status group.
    EXPECT_EQ(MenuTitle(*form, 0), "&File");
    // Menus 0, 1 and 3 have a text from the language file; menu 2 has none there and is checked
    // with the German texts below.
    EXPECT_EQ(MenuTitle(*form, 1), "&Options");
    EXPECT_EQ(MenuTitle(*form, 3), "&Help");
    EXPECT_EQ(ActionText(*form, "ffnen1"), "&Open...");
    EXPECT_EQ(Child<QAction>(*form, "ffnen1")->toolTip(), "Open File");
    EXPECT_EQ(Child<QGroupBox>(*form, "Progress")->title(), "&Status");
    // Everything else in German.
    EXPECT_EQ(MenuTitle(*form, 2), "&Ansicht");
    EXPECT_EQ(ActionText(*form, "FrameListAction"), "&Rahmenliste");
    // The ampersand before the shortcut letter is part of the translation and may stand inside the
    // word.
    EXPECT_EQ(ActionText(*form, "CallFlowAction"), "Verbindungs&ablauf");
    EXPECT_EQ(ActionText(*form, "ExportCapture"), "Als Mitschnitt e&xportieren...");
    EXPECT_EQ(ActionText(*form, "PrintPreview"), "Druck&vorschau...");
    EXPECT_EQ(ActionText(*form, "RecentFilesAction"), "&Zuletzt geöffnet");
    EXPECT_EQ(Child<QGroupBox>(*form, "Filter_Panel")->title(), "&Filter");
    EXPECT_EQ(Child<QCheckBox>(*form, "RR")->text(), "&Keine RR-Rahmen");
    EXPECT_EQ(Child<QCheckBox>(*form, "CardNumberCheckBox")->text(), "Karten-&Nr.");
    // The controls keep their names for tests and tools.
    EXPECT_EQ(Child<QCheckBox>(*form, "CardNumberCheckBox")->accessibleName(),
              "Filter Kartennummer");
    // No trace was named at the start, so what follows has to hold for a list without frames.
    const FrameListPanel& list = *form->FrameList();
    const std::pair<int, const char*> frameColumns[] = {
        {FrameListModel::kNumber, "Nr."},
        {FrameListModel::kTime, "Zeit"},
        {FrameListModel::kDirection, "Richtung"},
        {FrameListModel::kInterface, "Schnittstelle"},
        {FrameListModel::kTei, "TEI"},
        {FrameListModel::kSummary, "Zusammenfassung"},
    };
    // The column number goes into the failure message, since the same line checks six headers.
    for (const auto& [column, title] : frameColumns) {
        EXPECT_EQ(Header(list.Frames(), column), title) << column;
    }
    EXPECT_EQ(Header(list.Calls(), CallListModel::kCall), "Verbindung");
    EXPECT_EQ(Header(list.Calls(), CallListModel::kCause), "Auslösegrund");
    EXPECT_EQ(Header(list.Calls(), CallListModel::kCharging), "Gebühren");
    // The first row stands for all frames and is there even when the list has no call.
    EXPECT_EQ(list.Calls().index(0, 0).data().toString(), "Alle Rahmen");
    // Asked of the class, not of the open document: the installed translation is all this text
    // depends on.
    EXPECT_EQ(Document::OpenFilters().first(), "alle Dateien (*)");
}

TEST_F(TranslationTest, AGermanLanguageFileGivesTheMenusTheirGermanToo) {
    UseLocale(QLocale::German, QLocale::Austria);
    const Translations translations{QLocale()};
    ASSERT_EQ(translations.Language(), "de");  // de_AT takes the German
    // Has to be written before the window starts, or the window would use its built-in English
    // texts as in the test above.
    program.Write("ISDNlanguage.txt",
                  ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/languages/de/ISDNlanguage.txt"));
    auto form = StartInProgramFolder();
    EXPECT_EQ(MenuTitle(*form, 0), "&Datei");
    EXPECT_EQ(MenuTitle(*form, 1), "&Optionen");
    // The one title here that comes from the translation; the other three come from the file just
    // written. Together they give a menu bar in one language.
    EXPECT_EQ(MenuTitle(*form, 2), "&Ansicht");
    EXPECT_EQ(MenuTitle(*form, 3), "&Hilfe");
}

TEST_F(TranslationTest, QtsOwnButtonsInGerman) {
    UseLocale(QLocale::German, QLocale::Germany);
    const Translations translations{QLocale()};
#ifdef Q_OS_WIN
    // On Windows Qt's own translation may be absent from the test's folder, which says nothing
    // about this code, so the test is skipped there. On other platforms its absence is a failure,
    // and the message lists the folders that were searched.
    if (!translations.QtTranslated()) GTEST_SKIP() << "no qtbase_de.qm beside the test";
#endif
    ASSERT_TRUE(translations.QtTranslated())
        << "qtbase_de.qm not found in " << QtTranslationFolders().join(", ").toStdString();
    // The standard buttons get their captions from Qt when the box is made, so the translation
    // must be loaded by now. The question itself is plain text and plays no part in the checks.
    QMessageBox box(QMessageBox::Question, "LinkScribe", "Save File 'x.sup'?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ja");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Nein");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Abbrechen");
}

TEST_F(TranslationTest, EnglishKeepsTheSourceTexts) {
    UseLocale(QLocale::English, QLocale::UnitedKingdom);
    const Translations translations{QLocale()};
    // An empty language means that no translation was chosen and the source texts show through.
    EXPECT_EQ(translations.Language(), "");
    EXPECT_FALSE(translations.QtTranslated());
    auto form = StartInProgramFolder();
    EXPECT_EQ(MenuTitle(*form, 2), "&View");
    EXPECT_EQ(ActionText(*form, "RecentFilesAction"), "Recent &Files");
    EXPECT_EQ(Child<QCheckBox>(*form, "RR")->text(), "&No Receiver Ready");
    EXPECT_EQ(Header(form->FrameList()->Frames(), FrameListModel::kNumber), "No.");
    QMessageBox box(QMessageBox::Question, "LinkScribe", "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // With no Qt translation loaded the button keeps Qt's own English caption.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes");
}

// The first language with a translation wins, unless English comes before it.
TEST_F(TranslationTest, TheUsersLanguagesInTheirOrder) {
    // For fr-FR, de-CH the French is passed over for want of a translation and de-CH takes the
    // German; for en-GB, de the search stops at English, so nothing is loaded although German
    // follows. An empty chosen stands for the source texts.
    const struct Case {
        QStringList languages;
        const char* chosen;
    } cases[] = {
        {{"de-DE"}, "de"},
        {{"de"}, "de"},
        {{"fr-FR", "de-CH"}, "de"},
        {{"en-GB", "de"}, ""},
        {{"fr", "it"}, ""},
        {{"C"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(":").toStdString());
        // Lives for one round, so its translation is gone before the next list is tried and cannot
        // make that case pass.
        const Translations translations{c.languages};
        EXPECT_EQ(translations.Language(), c.chosen);
        // The first character of chosen serves as the test: it is the terminating zero for an
        // empty string, and then the source text is expected.
        EXPECT_EQ(QCoreApplication::translate("linkscribe::MainWindow", "&View"),
                  *c.chosen ? "&Ansicht" : "&View");
    }
    // Gone with its owner.
    EXPECT_EQ(QCoreApplication::translate("linkscribe::MainWindow", "&View"), "&View");
}

// The German captions are longer; the folders still stand beside them, whatever their length.
TEST_F(TranslationTest, TheAboutBoxKeepsLongFoldersApartFromItsGermanCaptions) {
    UseLocale(QLocale::German, QLocale::Germany);
    const Translations translations{QLocale()};
    AboutBox about;
    // Both folders are 300 characters long: a slash and 299 letters here, and the 11 characters of
    // /usr/share/ with 289 letters in the next line. Neither offers a space to break at.
    const std::string folder = "/" + std::string(299, 'f');
    about.SetProgramFolder(folder, "/usr/share/" + std::string(289, 'i'));
    EXPECT_EQ(Child<QLabel>(about, "Label2")->text(), "Version");
    for (const auto& [caption, value] : {std::pair{"FolderCaption", "ProgramFolder"},
                                         std::pair{"InstalledCaption", "InstalledFolder"}}) {
        // The box is not shown in this test, so the positions must be right as soon as
        // SetProgramFolder returns. geometry() is relative to the parent, so the comparison needs
        // both labels to share one.
        const QRect captionBox = Child<QLabel>(about, caption)->geometry();
        const QRect valueBox = Child<QLabel>(about, value)->geometry();
        EXPECT_FALSE(captionBox.intersects(valueBox)) << caption;
        EXPECT_TRUE(about.rect().contains(valueBox)) << value;
    }
}

}  // namespace
}  // namespace linkscribe::test
