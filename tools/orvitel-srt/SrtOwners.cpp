#include "SrtOwners.h"

#include "core/Paths.h"

namespace orvitel::tools {

std::optional<std::string> SrtOwners::OwnerOf(const std::string& srtPath) const {
  const std::optional<FileIdentity> identity = IdentityOf(srtPath);
  if (!identity) return std::nullopt;
  const auto owner = FOwners.find(*identity);
  if (owner == FOwners.end()) return std::nullopt;
  return owner->second;
}

void SrtOwners::Claim(const std::string& srtPath, const std::string& videoPath) {
  if (const std::optional<FileIdentity> identity = IdentityOf(srtPath))
    FOwners.emplace(*identity, videoPath);
}

}  // namespace orvitel::tools
