// A program folder with the sample key texts, edition 0 and a message-box recorder, for the tests
// of the table readers. Restores the deployment settings and the edition afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "support/writers.h"
#include "support/writers/table_writers.h"

class TableTest : public ::testing::Test {
protected:
    TableTest() {
        DeploySettings().Clear();
        test_support::UseSampleKeys();
        g_nEdition = 0;
    }
    ~TableTest() override {
        DeploySettings().Clear();
        g_nEdition = 0;
    }

    void Write(std::string_view path, const std::vector<uint8_t>& bytes) { folder.Write(path, bytes); }
    void WriteText(std::string_view path, std::string_view text) { folder.WriteText(path, text); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown) texts.push_back(box.text);
        return texts;
    }

    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
};
