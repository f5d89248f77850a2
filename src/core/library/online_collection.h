#pragma once

#include <string>

#include "library/model_library.h"

namespace quorv {

// The online collection of equivalent circuits: a main page and one page per
// library circuit, under a base address the user may change in the settings.
inline constexpr const char* kDefaultCollectionAddress = "https://quorvane.org/circuits/";
inline constexpr const char* kCollectionMainPage = "main.html";

// The address of a page of the collection: the base address, a "/" when it does
// not end in one already, and the page's file name.
std::string collectionPageAddress(const std::string& baseAddress, const std::string& page);

// "Online EC collection": the main page.
std::string collectionMainAddress(const std::string& baseAddress);

// The page a library picture opens; "" for the entries that have none.
std::string collectionEntryAddress(const std::string& baseAddress, const LibraryEntry& entry);

}  // namespace quorv
