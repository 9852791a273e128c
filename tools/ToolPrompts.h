#pragma once

#include <QString>

class QWidget;

namespace linkscribe {

// The message boxes and file dialog that the tool windows need, so that tests answer them.
class ToolPrompts {
  public:
    virtual ~ToolPrompts() = default;
    // An error message box with one OK button.
    virtual void ShowToolError(QWidget* parent, const QString& text) = 0;
    // An open dialog for an existing file; returns its full path, or empty when cancelled.
    virtual QString ChooseExistingFile(QWidget* parent) = 0;
};

// The real dialogs.
class QtToolPrompts : public ToolPrompts {
  public:
    void ShowToolError(QWidget* parent, const QString& text) override;
    QString ChooseExistingFile(QWidget* parent) override;
};

// Used by tool windows that were given no prompts of their own.
ToolPrompts& DefaultToolPrompts();

}  // namespace linkscribe
