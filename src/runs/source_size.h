#pragma once
// The source's size in bytes as decimal digits, read straight from the file system; empty when
// the file cannot be opened for reading.

#include <string>

std::string SourceSizeText(const std::string& path);
