/*
 * Builds addresses in the online circuit collection by joining a base address with a page file
 * name. An empty base address is replaced by the default collection address.
 */
#include "library/online_collection.h"

namespace quorv {

std::string collectionPageAddress(const std::string& baseAddress, const std::string& page)
{
    std::string address = baseAddress.empty() ? std::string(kDefaultCollectionAddress) : baseAddress;
    // The empty-base replacement above makes back() valid here, and a base that already ends in
    // "/" gets no second slash.
    if (address.back() != '/') address += '/';
    return address + page;
}

std::string collectionMainAddress(const std::string& baseAddress)
{
    return collectionPageAddress(baseAddress, kCollectionMainPage);
}

std::string collectionEntryAddress(const std::string& baseAddress, const LibraryEntry& entry)
{
    const std::string page = libraryPageName(entry);
    return page.empty() ? std::string() : collectionPageAddress(baseAddress, page);
}

}  // namespace quorv
