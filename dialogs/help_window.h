#pragma once

#include <QDialog>
#include <string>

class QTextEdit;

namespace linkscribe {

class Prompts;

inline constexpr const char* kHelpFileName = "ISDNHelp.rtf";

// The help window: shows ISDNHelp.rtf from the program folder, read anew at every opening.
class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(Prompts& prompts, QWidget* parent = nullptr);

    // Where the next opening reads the help file.
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
    const std::string& ProgramFolder() const { return programFolder_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Loads the help file, or reports that it is missing.
    void LoadHelpFile();

    Prompts& prompts_;
    QTextEdit* text_ = nullptr;
    std::string programFolder_;
};

}  // namespace linkscribe
