#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

#include "qt/prompts.h"

namespace linkscribe::test {

// Answers every dialog and box of the program from queues and records every question. An
// empty queue answers like a cancelled dialog.
class FakePrompts : public Prompts {
  public:
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<SaveAnswer> saveQuestionAnswers;

    std::vector<FileDialog> openRequests;
    std::vector<FileDialog> saveRequests;
    std::vector<QString> informations;
    std::vector<QString> errors;
    std::vector<QString> saveQuestions;

    // The print dialog: by default cancelled; a test sets the printer up (a PDF file) and
    // returns true to print.
    std::function<bool(QPrinter&)> printAnswer;
    int printDialogs = 0;
    int printerSetupDialogs = 0;
    // The print preview: by default closed without printing; a test may have paint draw the
    // pages (into a PDF printer of its own, as the dialog's preview engine would take them)
    // and return true for the dialog's Print.
    std::function<bool(QPrinter& printer, const std::function<void(QPrinter&)>& paint)>
        previewAnswer;
    int printPreviews = 0;
    // Modal windows are shown without a modal loop: the opening handlers run, then
    // whileShown acts on the window, then it is closed.
    std::function<void(QDialog&)> whileShown;
    std::vector<QDialog*> modalWindows;
    std::deque<QString> existingFileAnswers;
    // Runs while an information box would be shown (it may throw, as the box's code could).
    std::function<void(const QString&)> onInformation;
    int existingFileRequests = 0;
    // The number asked for (Go to Frame): what was asked, and the answers; none: cancelled.
    struct NumberRequest {
        QString label;
        int value;
        int minimum;
        int maximum;
    };
    std::vector<NumberRequest> numberRequests;
    std::deque<int> numberAnswers;

    QString OpenFileName(QWidget*, const FileDialog& dialog) override {
        openRequests.push_back(dialog);
        return Take(openAnswers, QString());
    }
    QString SaveFileName(QWidget*, const FileDialog& dialog) override {
        saveRequests.push_back(dialog);
        return Take(saveAnswers, QString());
    }
    void Information(QWidget*, const QString& text) override {
        informations.push_back(text);
        if (onInformation) onInformation(text);
    }
    void CriticalError(QWidget*, const QString& text) override { errors.push_back(text); }
    SaveAnswer AskSave(QWidget*, const QString& text) override {
        saveQuestions.push_back(text);
        return Take(saveQuestionAnswers, SaveAnswer::Cancel);
    }

    bool PrintDialog(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        return printAnswer ? printAnswer(printer) : false;
    }
    void PrinterSetupDialog(QWidget*, QPrinter&) override { ++printerSetupDialogs; }
    bool PrintPreview(QWidget*, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override {
        ++printPreviews;
        return previewAnswer ? previewAnswer(printer, paint) : false;
    }
    void ShowModal(QDialog& window) override {
        modalWindows.push_back(&window);
        window.show();
        QCoreApplication::processEvents();
        if (whileShown) whileShown(window);
        if (window.isVisible()) window.reject();
    }
    QString ExistingFileName(QWidget*) override {
        ++existingFileRequests;
        return Take(existingFileAnswers, QString());
    }

    std::optional<int> AskNumber(QWidget*, const QString& label, int value, int minimum,
                                 int maximum) override {
        numberRequests.push_back({label, value, minimum, maximum});
        if (numberAnswers.empty()) return std::nullopt;
        return Take(numberAnswers, 0);
    }

    bool NothingAsked() const {
        return openRequests.empty() && saveRequests.empty() && informations.empty() &&
               errors.empty() && saveQuestions.empty() && printDialogs == 0 &&
               printerSetupDialogs == 0 && printPreviews == 0 && modalWindows.empty() &&
               existingFileRequests == 0 && numberRequests.empty();
    }

  private:
    template <typename T>
    static T Take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace linkscribe::test
