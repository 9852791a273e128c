#pragma once

#include <QPlainTextEdit>

#include "app/document_view.h"

namespace linkscribe {

// The decoded text in a QPlainTextEdit: Courier New 9 points, no wrapping, both scroll
// bars; the selection stays visible while the find dialog has the focus.
class TextEditView : public QPlainTextEdit, public DocumentView {
    Q_OBJECT
  public:
    explicit TextEditView(QWidget* parent = nullptr);

    void LoadDecodedFile(const std::string& path) override;
    bool IsModified() const override;
    void SetModified(bool modified) override;
    bool IsEdited() const override { return edited_; }
    void SaveAsRtf(const std::string& path) const override;
    bool FindNext(SearchOptions options, const QString& findText) override;
    void Print(QPrinter& printer, const QString& jobTitle) const override;

  private:
    bool edited_ = false;
};

}  // namespace linkscribe
