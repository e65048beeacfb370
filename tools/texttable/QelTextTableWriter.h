#pragma once
// Builds ".tb2" text tables from sections, pages and languages: the packed
// image the game searches (game/events/record/TextTableImage.h), stored as
// the "text" kind of data file (one compressed block, scrambled with the
// text-table key, under the hashed name).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "game/events/record/TextTableImage.h"

namespace qeltexttable {

using Bytes = std::vector<uint8_t>;
using TextTable::Page;
using TextTable::Section;
using TextTable::Source;

// A section of one page per text, each page's texts given per language in
// the order of `languages`: {"A-01", {{"", {"Hello", "Hallo"}}}}.
Section section(const std::string& label, const std::vector<std::string>& languages,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& pages);

Bytes image(const Source& source);
// The file's bytes as the data folder holds them.
Bytes encodeFile(const Source& source);
bool writeTable(const QelDataPathContext& ctx, const std::string& name, const Source& source, std::string* error);

}  // namespace qeltexttable
