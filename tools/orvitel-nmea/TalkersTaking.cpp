#include "TalkersTaking.h"

#include <algorithm>

namespace orvitel {

std::string TalkersTaking(const std::vector<std::string>& senders, const RmcTalkers& taken) {
  std::vector<std::string> listed;
  for (const std::string& sender : senders)
    if (std::find(listed.begin(), listed.end(), sender) == listed.end()) listed.push_back(sender);
  std::string text;
  for (const std::string& id : listed) text += id + ",";
  return text + taken.Listed();
}

}  // namespace orvitel
