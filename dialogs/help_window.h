#pragma once

#include <QDialog>
#include <QString>

#include "common/LanguageType_tpu.h"

class QTextEdit;

namespace linkscribe {
class ToolPrompts;
}

inline constexpr const char* kHelpFileName = "ISDNHelp.rtf";

// The help window: shows ISDNHelp.rtf from the help folder, read anew at every opening.
class THelp : public QDialog {
    Q_OBJECT
  public:
    explicit THelp(QWidget* parent = nullptr);

    // Stores the help folder; the record is not used.
    void SetPath(const QString& folder, const linkscribe::language& texts);
    void SetPrompts(linkscribe::ToolPrompts* prompts) { prompts_ = prompts; }
    const QString& HelpFolder() const { return helpFolder_; }

    QTextEdit* RichEdit1 = nullptr;

  public slots:
    // Loads the help file, or reports that it is missing.
    void FormActivate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    linkscribe::ToolPrompts& Prompts() const;

    QString helpFolder_;
    linkscribe::ToolPrompts* prompts_ = nullptr;
};
