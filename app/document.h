#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/language_file.h"
#include "common/transient_file.h"
#include "dialogs/prompts.h"

class QWidget;

namespace linkscribe {

class ConversionHost;
class DocumentView;
class ScriptEngine;

// The life of the decoded document, without a window: which trace was converted, where its
// decode is shown from (temp.dat beside the trace) and where Save writes (base name and
// ".sup", or the last Save As name), the name the title shows, and the open, convert, save
// and close steps. A step that
// fails throws IoError and ends where it failed; whoever started it shows the message.
class Document : public QObject {
    Q_OBJECT
  public:
    // Dialogs and boxes go through prompts, over dialogParent; the conversion reports to
    // host and decodes with engine; the text is shown in view.
    Document(ScriptEngine& engine, ConversionHost& host, DocumentView& view, Prompts& prompts,
             QWidget* dialogParent);

    // The language texts of the messages (a copy is kept).
    void SetLanguageTexts(const language& texts) { texts_ = texts; }
    // The name the window title shows: "Untitled" while there is no document (the window's
    // creation sequence sets it), the save path or the Save As name after that.
    void SetDocumentName(const std::string& name);

    // Converts the trace file at path and shows the result.
    void OpenAndConvert(const std::string& path);
    // Open: the open dialog, then the chosen file as OpenChosenFile takes it.
    void FileOpen();
    // A file chosen or dropped: the save prompt, then the conversion.
    void OpenChosenFile(const std::string& path);
    // The save prompt when the text is modified; false when the user cancels it.
    bool CheckFileSave();
    // Before the window closes: the save prompt when the user has edited the text since it
    // was loaded or saved (a fresh decode can be converted again). False when the window
    // must stay open: the prompt cancelled, or Yes without a save (Save As cancelled).
    bool QueryClose();
    // Writes the save path: the trace's ".sup", or the name of the last Save As since the
    // conversion. False when it came to Save As and its dialog was cancelled.
    bool FileSave();
    // False when the dialog is cancelled.
    bool FileSaveAs();
    // Export to capture: the frames of the converted trace that the filters keep now, as a
    // pcap capture under a name the save dialog gives. False when there is no trace or the
    // dialog is cancelled.
    bool ExportCapture();
    // Start: the last trace file again, with the filter settings as they are now.
    void ConvertAgain();
    // The trace file named by the last command-line argument, converted at start.
    void OpenCommandLineTrace(const std::vector<std::string>& arguments);
    // The first paint: the startup settings' default folder for Open and, unless the program
    // got arguments, their default trace file.
    void OpenStartupTrace(const std::string& programFolder, bool anyArguments);
    // At close: deletes temp.dat when it still holds the decode.
    void DeleteDisplayFile();

    bool Converting() const { return converting_; }
    const std::string& DisplayPath() const { return displayPath_; }
    const std::string& DocumentName() const { return documentName_; }
    const std::string& TracePath() const { return tracePath_; }
    const std::string& SavePath() const { return savePath_; }

    // The output file of a conversion of the trace at tracePath as its messages name it: the
    // trace's folder, its base name and ".##s". The file itself has a fresh name of that
    // base and extension, which becomes temp.dat.
    static std::string OutputPathFor(const std::string& tracePath);

  signals:
    void NameChanged(const std::string& name);
    // After every conversion, also one that failed.
    void ConversionEnded();
    // After a conversion is shown whose trace held no frame a reader knows.
    void NoFramesFound(const std::string& tracePath);

  private:
    // Trace files under the names of temp.dat or of their own save file: the conversion
    // would delete such a file, or Save overwrite it.
    void RefuseOwnWorkFile(const std::string& path) const;
    // temp.dat is replaced only when it holds a decode; anything else is the user's.
    void RefuseForeignDisplayFile(const std::string& displayPath) const;
    // Converts into a new transient output beside the trace, or discards it and throws;
    // returns the number of frames found.
    std::int64_t ConvertInto(const std::string& tracePath);
    // Closes and removes the output of a conversion that failed or was stopped.
    void DiscardTransientOutput();
    // The save prompt's answer: Cancel, or whether the text may be given up now.
    Prompts::SaveAnswer AskSave();

    ScriptEngine& engine_;
    ConversionHost& host_;
    DocumentView& view_;
    Prompts& prompts_;
    QWidget* dialogParent_;
    language texts_;

    std::string displayPath_;
    std::string documentName_;
    std::string tracePath_;
    std::string savePath_;
    bool saveNameChosen_ = false;  // savePath_ is a Save As name, not the trace's ".sup"
    QString openDialogFolder_;     // the dialogs' initial folders
    QString saveDialogFolder_;
    bool converting_ = false;
    std::optional<TransientFile> transientOutput_;  // during a conversion and its move
};

}  // namespace linkscribe
