// Whole files as bytes, for tests that set up inputs and look at outputs
// without the code under test.
#pragma once

#include <filesystem>
#include <string>

namespace diradev::test {

// The file's bytes; empty when there is no such file.
std::string ReadText(const std::filesystem::path& file);

// Replaces the file with the bytes; throws std::runtime_error when it cannot,
// so that a test never goes on with an input it did not get.
void WriteText(const std::filesystem::path& file, const std::string& text);

} // namespace diradev::test
