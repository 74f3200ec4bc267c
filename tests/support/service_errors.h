// SPDX-License-Identifier: MIT
#pragma once
// Checks that a call fails with a given service message and file name:
//
//   EXPECT_TRUE(zv::test::FailsWith([&] { zv::OpenBinary(m, "NONE.BMP"); }, zv::kFileNotFound, "NONE.BMP"));
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/service_error.h"

namespace zv::test {

template <class Call>
::testing::AssertionResult FailsWith(Call&& call, std::string_view message, std::string_view fileName) {
    try {
        call();
    } catch (const ServiceError& e) {
        if (e.message() == message && e.fileName() == fileName) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "failed with \"" << e.message() << "\" for \"" << e.fileName() << "\", expected \""
               << message << "\" for \"" << fileName << "\"";
    }
    return ::testing::AssertionFailure()
           << "did not fail; expected \"" << message << "\" for \"" << fileName << "\"";
}

}  // namespace zv::test
