// One QApplication for every test of the executable, created before the first test runs.
// The user settings (window places) go to a private folder, never to the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "linkscribe-gui-test";
        static char* argv[] = {name, nullptr};
        QStandardPaths::setTestModeEnabled(true);
        settings_ = std::make_unique<QTemporaryDir>();
        // A file of the executable's own even on Windows, whose registry every process shares.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_->path());
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        application_.reset();
        settings_.reset();
    }

  private:
    std::unique_ptr<QTemporaryDir> settings_;
    std::unique_ptr<QApplication> application_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
