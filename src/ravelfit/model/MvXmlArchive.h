#pragma once
// User-point lists as XML archives whose one top-level item is "val".

#include "ravelfit/model/UserPoint.h"

#include <ostream>
#include <string>
#include <vector>

// Throws MvException "Unable to write to file" with the path when the file cannot be created
// or written; the archive's own exceptions pass through.
void mvSaveXml(const std::string& path, const std::vector<UserPoint>& value);
// The same onto an open stream; `path` names it in the message.
void mvSaveXml(std::ostream& stream, const std::string& path, const std::vector<UserPoint>& value);

// Throws "Unable to read from file" when the file cannot be opened and "Error while parsing"
// for anything the archive cannot read; `value` changes only on success.
void mvLoadXml(const std::string& path, std::vector<UserPoint>& value);
