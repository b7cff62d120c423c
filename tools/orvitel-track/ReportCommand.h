#pragma once
// orvitel-track report: a day's records and videos as one offline HTML page.

namespace orvitel::tools {

// argv[1] is "report"; returns the exit status.
int Report(int argc, char** argv);

}  // namespace orvitel::tools
