// Qt's application object for tests that paint (the chart): one without a
// display, made before the first test as tarvel-report's main makes it.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace tarvel::testing {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QGuiApplication::instance()) application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 3;
    char program_[8] = "tests", platform_[10] = "-platform", offscreen_[10] = "offscreen";
    char* argv_[4] = {program_, platform_, offscreen_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

inline ::testing::Environment* const kGuiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace tarvel::testing
