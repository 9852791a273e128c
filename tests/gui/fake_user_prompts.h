/*
 * Lets a test drive dialog code without a screen: it queues answers beforehand, the overrides log
 * each call and hand back the next answer, and the test then inspects the logs.
 */
#pragma once

#include <deque>
#include <vector>

#include "app/user_prompts.h"

namespace linkscribe::test {

// Answers the main window's dialogs from queues and records every question. An empty queue
// answers like a cancelled dialog.
class FakeUserPrompts : public UserPrompts {
  public:
    // Used front first, one per call: with a single queued name, the second call gets an empty
    // QString, yet openRequests holds both.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<SaveAnswer> saveQuestionAnswers;

    std::vector<FileDialog> openRequests;
    std::vector<FileDialog> saveRequests;
    std::vector<QString> informations;
    std::vector<QString> errors;
    std::vector<QString> saveQuestions;

    QString OpenFileName(QWidget*, const FileDialog& dialog) override {
        openRequests.push_back(dialog);
        return Take(openAnswers, QString());
    }
    QString SaveFileName(QWidget*, const FileDialog& dialog) override {
        saveRequests.push_back(dialog);
        return Take(saveAnswers, QString());
    }
    void Information(QWidget*, const QString& text) override { informations.push_back(text); }
    void CriticalError(QWidget*, const QString& text) override { errors.push_back(text); }
    SaveAnswer AskSave(QWidget*, const QString& text) override {
        saveQuestions.push_back(text);
        return Take(saveQuestionAnswers, SaveAnswer::Cancel);
    }

    // Looks at the logs, which are never cleared here, so one earlier question keeps this false;
    // unused answers don't count.
    bool NothingAsked() const {
        return openRequests.empty() && saveRequests.empty() && informations.empty() &&
               errors.empty() && saveQuestions.empty();
    }

  private:
    // T is deduced from both arguments, so the fallback must have exactly the queue's element
    // type.
    template <typename T>
    static T Take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        // Copied first, because pop_front destroys the element.
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace linkscribe::test
